#include "reader/screen/go_to_page_dialog.h"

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
constexpr QRgb kBarrierColour = 0x8A000000; // black at opacity 0.54 over the screen
constexpr int kCardWidth = 300;
constexpr QRgb kActionColour = 0xFF2196F3; // the theme's primary colour
} // namespace

GoToPageDialog::GoToPageDialog(const QString &text, QWidget *screen)
    : QWidget(screen), card_(new QFrame(this)), field_(new PageNumberField(card_)),
      goButton_(new QPushButton(QStringLiteral("اذهب"), card_))
{
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(screen->rect());
    screen->installEventFilter(this);

    card_->setObjectName(QStringLiteral("goToPageCard"));
    card_->setStyleSheet(QStringLiteral("#goToPageCard { background: white; border-radius: 12px; }"));
    card_->setFixedWidth(kCardWidth);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(50, 16, 50, 24);
    content->addWidget(field_);

    goButton_->setFlat(true);
    goButton_->setAutoDefault(false);
    goButton_->setCursor(Qt::PointingHandCursor);
    QPalette buttonColours = goButton_->palette();
    buttonColours.setColor(QPalette::ButtonText, QColor::fromRgba(kActionColour));
    goButton_->setPalette(buttonColours);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(8, 0, 8, 8);
    actions->addStretch();
    actions->addWidget(goButton_);

    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(content);
    column->addLayout(actions);

    auto *centring = new QGridLayout(this);
    centring->addWidget(card_, 0, 0, Qt::AlignCenter);

    field_->setValue(text);
    connect(field_, &PageNumberField::valueEdited, this, &GoToPageDialog::textEdited);
    connect(field_, &QLineEdit::returnPressed, this, &GoToPageDialog::submitted);
    connect(goButton_, &QPushButton::clicked, this, &GoToPageDialog::submitted);
}

bool GoToPageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void GoToPageDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBarrierColour));
}

void GoToPageDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!card_->geometry().contains(event->position().toPoint()))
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
    raise();
    field_->setFocus(Qt::PopupFocusReason);
}

} // namespace lumara
