/*
 * Lays a translucent widget over the screen and centres a small panel with the page field in it.
 * Typing, Enter, the button, Escape and clicks outside the panel only become signals; the dialog
 * never hides itself, so whoever receives submitted() or dismissed() has to do that. An event
 * filter on the screen keeps the layer as large as the screen.
 */
#include "reader/screen/go_to_page_dialog.h"

#include "reader/screen/interface_language.h"
#include "reader/screen/page_number_field.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumara {

namespace {
constexpr QRgb kDimColour = 0x8A000000; // black at opacity 0.54 over the screen
constexpr int kPanelWidth = 300;
constexpr QRgb kActionColour = 0xFF2196F3; // blue, the colour of the button's label
} // namespace

GoToPageDialog::GoToPageDialog(const QString &text, QWidget *screen)
    : QWidget(screen), _panel(new QFrame(this)), _field(new PageNumberField(_panel)),
      _goButton(new QPushButton(tr("اذهب"), _panel))
{
    setLayoutDirection(interfaceDirection());
    // Without a background filled by Qt, the translucent colour of paintEvent() lies over the
    // screen's own picture.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(screen->rect());
    screen->installEventFilter(this);

    _panel->setObjectName(QStringLiteral("goToPagePanel"));
    // The selector names the panel, so the style does not pass to the field and the button inside
    // it.
    _panel->setStyleSheet(QStringLiteral("#goToPagePanel { background: white; border-radius: 12px; }"));
    _panel->setFixedWidth(kPanelWidth);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(50, 16, 50, 24);
    content->addWidget(_field);

    _goButton->setFlat(true);
    _goButton->setAutoDefault(false);
    _goButton->setCursor(Qt::PointingHandCursor);
    QPalette buttonColours = _goButton->palette();
    buttonColours.setColor(QPalette::ButtonText, QColor::fromRgba(kActionColour));
    _goButton->setPalette(buttonColours);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 8);
    actions->addStretch();
    actions->addWidget(_goButton);

    auto *column = new QVBoxLayout(_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(content);
    column->addLayout(actions);

    auto *centring = new QGridLayout(this);
    centring->addWidget(_panel, 0, 0, Qt::AlignCenter);

    // The text is set before the signals are connected, so the starting text does not come back as
    // textEdited().
    _field->setText(text);
    connect(_field, &QLineEdit::textChanged, this, &GoToPageDialog::textEdited);
    connect(_field, &QLineEdit::returnPressed, this, &GoToPageDialog::submitted);
    connect(_goButton, &QPushButton::clicked, this, &GoToPageDialog::submitted);
}

bool GoToPageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void GoToPageDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kDimColour));
}

void GoToPageDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from going on to the screen. A press on a bare part of the panel
    // comes here too, as a plain QFrame ignores it, so the position decides whether to dismiss.
    event->accept();
    if (!_panel->geometry().contains(event->position().toPoint()))
        emit dismissed();
}

void GoToPageDialog::keyPressEvent(QKeyEvent *event)
{
    // Modal: no key goes past the dialog to the screen behind it.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        emit dismissed();
}

void GoToPageDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Puts the layer above widgets added to the screen since it was made.
    raise();
    _field->setFocus(Qt::PopupFocusReason);
}

} // namespace lumara
