/*
 * Lays a dimming layer over the whole screen with a panel of fields in its middle, and turns those
 * fields into a StudyChoice and back. The constructor builds the fields, fills them through
 * setChoice and then connects them, so later edits pass through fitVerseFields and enableNumbers.
 * A button or a dismissal ends in a signal: the layer neither closes itself nor touches the plan,
 * which is left to the receiver. Chapters must be set before verses, because the verse limits come
 * from them.
 */
#include "reader/screen/study_dialog.h"

#include "reader/screen/chapter_field.h"
#include "reader/screen/interface_language.h"
#include "reader/state/verse_counts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumara {

namespace {
constexpr QRgb kDimColour = 0x8A000000; // black at opacity 0.54 over the screen
constexpr int kPanelWidth = 420;

// A new spin box holds 0, so setting a range that begins above 0 also moves the value up to the
// least number.
QSpinBox *numberField(int least, int most, QWidget *parent)
{
    auto *field = new QSpinBox(parent);
    field->setRange(least, most);
    return field;
}

// A chapter and a verse side by side.
QWidget *placeRow(ChapterField *chapter, QSpinBox *verse, QWidget *parent)
{
    // The layout moves both fields from the panel to this row; the row is the panel's child, so
    // they still die with the panel.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chapter, 3);
    layout->addWidget(verse, 1, Qt::AlignTop);
    return row;
}

QWidget *pairRow(QWidget *first, QWidget *second, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first, 1);
    layout->addWidget(second);
    return row;
}
} // namespace

// The panel is declared first in the class because the other fields take it as their parent while
// they are initialised. The verse maximum given here is provisional: setChoice below replaces it
// with the chapter's own count.
StudyDialog::StudyDialog(const StudyChoice &shown, QWidget *screen)
    : QWidget(screen), _panel(new QFrame(this)), _firstChapter(new ChapterField(_panel)),
      _firstVerse(numberField(1, 286, _panel)), _lastChapter(new ChapterField(_panel)),
      _lastVerse(numberField(1, 286, _panel)), _passes(numberField(1, StudyPlan::kMostPasses, _panel)),
      _withoutEnd(new QCheckBox(tr("بلا نهاية"), _panel)), _pauseKind(new QComboBox(_panel)),
      _pauseSeconds(numberField(1, StudyPlan::kMostPauseSeconds, _panel)),
      _afterPass(new QCheckBox(tr("وقفة بعد كل دورة"), _panel)), _stopPoint(new QComboBox(_panel)),
      _sleepMinutes(numberField(StudyPlan::kLeastSleepMinutes, StudyPlan::kMostSleepMinutes, _panel)),
      _recite(new QPushButton(tr("تلاوة المقطع"), _panel)), _save(new QPushButton(tr("حفظ"), _panel)),
      _clear(new QPushButton(tr("مسح المقطع"), _panel))
{
    setLayoutDirection(interfaceDirection());
    // Qt fills no background of its own, so the half-clear colour from paintEvent is what lies
    // over the screen.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(screen->rect());
    // The layer stands in no layout of the screen, so it must watch the screen's resizes itself to
    // go on covering it.
    screen->installEventFilter(this);

    _panel->setObjectName(QStringLiteral("studyPanel"));
    // The selector by object name keeps the white ground and round corners off the widgets inside
    // the panel.
    _panel->setStyleSheet(QStringLiteral("#studyPanel { background: white; border-radius: 12px; }"));
    _panel->setFixedWidth(kPanelWidth);

    // The enum value travels as item data, and choice() and setChoice() go by that data, so
    // entries can be reordered or renamed without changing what is chosen.
    _pauseKind->addItem(tr("بلا وقفة"), int(PauseRule::Kind::none));
    _pauseKind->addItem(tr("ثوانٍ"), int(PauseRule::Kind::fixed));
    _pauseKind->addItem(tr("بطول الآية"), int(PauseRule::Kind::verseOnce));
    _pauseKind->addItem(tr("بطول الآية مرتين"), int(PauseRule::Kind::verseTwice));
    _pauseSeconds->setSuffix(tr(" ث"));
    _stopPoint->addItem(tr("لا شيء"), int(StopPoint::none));
    _stopPoint->addItem(tr("نهاية الصفحة"), int(StopPoint::page));
    _stopPoint->addItem(tr("نهاية السورة"), int(StopPoint::chapter));
    _stopPoint->addItem(tr("نهاية الجزء"), int(StopPoint::part));
    _stopPoint->addItem(tr("نهاية المقطع"), int(StopPoint::range));
    _stopPoint->addItem(tr("مؤقت النوم"), int(StopPoint::sleep));
    _sleepMinutes->setSuffix(tr(" د"));
    _sleepMinutes->setSingleStep(5);

    auto *form = new QFormLayout;
    form->setContentsMargins(24, 16, 24, 8);
    form->addRow(tr("من"), placeRow(_firstChapter, _firstVerse, _panel));
    form->addRow(tr("إلى"), placeRow(_lastChapter, _lastVerse, _panel));
    form->addRow(tr("الدورات"), pairRow(_passes, _withoutEnd, _panel));
    form->addRow(tr("بعد كل آية"), pairRow(_pauseKind, _pauseSeconds, _panel));
    form->addRow(QString(), _afterPass);
    form->addRow(tr("التوقف عند"), pairRow(_stopPoint, _sleepMinutes, _panel));

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 8);
    actions->addWidget(_clear);
    actions->addStretch();
    actions->addWidget(_save);
    actions->addWidget(_recite);
    for (QPushButton *button : {_recite, _save, _clear}) {
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto *column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(form);
    column->addLayout(actions);
    auto *centring = new QGridLayout(this);
    centring->addWidget(_panel, 0, 0, Qt::AlignCenter);

    // Filled before the connections are made; setChoice calls fitVerseFields and enableNumbers
    // itself, so the fields start out consistent.
    setChoice(shown);
    connect(_firstChapter, &ChapterField::chapterChosen, this, &StudyDialog::fitVerseFields);
    connect(_lastChapter, &ChapterField::chapterChosen, this, &StudyDialog::fitVerseFields);
    connect(_withoutEnd, &QCheckBox::toggled, this, &StudyDialog::enableNumbers);
    connect(_afterPass, &QCheckBox::toggled, this, &StudyDialog::enableNumbers);
    connect(_pauseKind, &QComboBox::currentIndexChanged, this, &StudyDialog::enableNumbers);
    connect(_stopPoint, &QComboBox::currentIndexChanged, this, &StudyDialog::enableNumbers);
    // The fields are read at the moment of the click, so the signal carries what is shown then and
    // not the choice the dialog was opened with.
    connect(_recite, &QPushButton::clicked, this, [this] { emit reciteAsked(choice()); });
    connect(_save, &QPushButton::clicked, this, [this] { emit saveAsked(choice()); });
    connect(_clear, &QPushButton::clicked, this, &StudyDialog::clearAsked);
}

// Disabled fields are read too: the seconds and minutes keep their numbers in the choice even when
// the chosen kind has no use for them.
StudyChoice StudyDialog::choice() const
{
    StudyChoice choice;
    choice.first = {_firstChapter->chapter(), _firstVerse->value()};
    choice.last = {_lastChapter->chapter(), _lastVerse->value()};
    choice.passes = _withoutEnd->isChecked() ? 0 : _passes->value();
    choice.pause.kind = PauseRule::Kind(_pauseKind->currentData().toInt());
    choice.pause.seconds = _pauseSeconds->value();
    choice.pause.afterPass = _afterPass->isChecked();
    choice.stopPoint = StopPoint(_stopPoint->currentData().toInt());
    choice.sleepMinutes = _sleepMinutes->value();
    return choice;
}

// The chapters go first, then the verse limits, then the verses. With a limit of 7 left from an
// earlier chapter, setting verse 200 before fitVerseFields would store 7.
void StudyDialog::setChoice(const StudyChoice &choice)
{
    _firstChapter->setChapter(choice.first.chapter);
    _lastChapter->setChapter(choice.last.chapter);
    fitVerseFields();
    _firstVerse->setValue(choice.first.verse);
    _lastVerse->setValue(choice.last.verse);
    _withoutEnd->setChecked(choice.passes == 0);
    // Zero passes ticks the box above, while the field, whose least value is 1, shows 1; unticking
    // the box then gives one pass.
    _passes->setValue(std::max(1, choice.passes));
    _pauseKind->setCurrentIndex(_pauseKind->findData(int(choice.pause.kind)));
    _pauseSeconds->setValue(choice.pause.seconds);
    _afterPass->setChecked(choice.pause.afterPass);
    _stopPoint->setCurrentIndex(_stopPoint->findData(int(choice.stopPoint)));
    _sleepMinutes->setValue(choice.sleepMinutes);
    enableNumbers();
}

// Lowering a maximum pulls the value down with it: verse 250 becomes 7 when a chapter of 7 verses
// is chosen, and it stays 7 on going back to the longer one.
void StudyDialog::fitVerseFields()
{
    _firstVerse->setMaximum(chapterVerseCount(_firstChapter->chapter()));
    _lastVerse->setMaximum(chapterVerseCount(_lastChapter->chapter()));
}

void StudyDialog::enableNumbers()
{
    _passes->setEnabled(!_withoutEnd->isChecked());
    const auto kind = PauseRule::Kind(_pauseKind->currentData().toInt());
    // One seconds field serves both the fixed pause after a verse and the pause after a pass, so
    // either of them enables it, even with no pause between verses.
    _pauseSeconds->setEnabled(kind == PauseRule::Kind::fixed || _afterPass->isChecked());
    _sleepMinutes->setEnabled(StopPoint(_stopPoint->currentData().toInt()) == StopPoint::sleep);
}

// The screen already has its new size when the event arrives. The event is passed on, so the
// screen still handles its own resize.
bool StudyDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void StudyDialog::paintEvent(QPaintEvent *)
{
    // fromRgba keeps the alpha byte; a QColor made straight from a QRgb would be opaque and hide
    // the screen.
    QPainter(this).fillRect(rect(), QColor::fromRgba(kDimColour));
}

// A press on a bare spot of the panel also climbs up to here, so the position is compared with the
// panel before dismissing. Accepting the event stops it from going on to the screen.
void StudyDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!_panel->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

void StudyDialog::keyPressEvent(QKeyEvent *event)
{
    // Modal: no key goes past the dialog to the screen behind it.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        emit dismissed();
}

void StudyDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
    // Keys go to the focused widget and climb from there, so the focus must be inside the dialog
    // for keyPressEvent to hold them back from the screen.
    _firstChapter->line()->setFocus(Qt::PopupFocusReason);
}

} // namespace lumara
