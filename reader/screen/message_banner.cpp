/*
 * Shows a sentence over its parent widget, with optional details that a button unfolds, and takes
 * it away again by a single-shot timer. Showing a message, closing the details and moving the
 * pointer away start the timer; opening the details and moving the pointer in stop it. Whatever
 * changes the content also places the banner again, because its height depends on what is visible.
 */
#include "reader/screen/message_banner.h"

#include "reader/screen/interface_language.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace lumara {

namespace {

QToolButton *flatButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    // Without a focus policy of its own, a clicked button would take the keyboard from the page.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

MessageBanner::MessageBanner(QWidget *parent)
    : QFrame(parent), _sentence(new QLabel(this)), _detailsButton(flatButton(tr("التفاصيل"), this)),
      _closeButton(flatButton(QStringLiteral("✕"), this)), _details(new QLabel(this))
{
    // The style sheet below finds the frame by this name, and the close button by its own; a
    // changed name would lose the styling.
    setObjectName(QStringLiteral("messageBanner"));
    setFocusPolicy(Qt::NoFocus);
    setLayoutDirection(interfaceDirection());
    setStyleSheet(QStringLiteral("#messageBanner { background: rgba(50, 50, 50, 235); border-radius: 8px; }"
                                 "QLabel, QToolButton { color: white; background: transparent; }"
                                 "QToolButton { text-decoration: underline; border: none; padding: 4px; }"
                                 "QToolButton#closeMessage { text-decoration: none; }"));
    _closeButton->setObjectName(QStringLiteral("closeMessage"));
    _closeButton->setToolTip(tr("إغلاق"));
    _sentence->setWordWrap(true);
    _details->setWordWrap(true);
    // Technical text reads left to right and can be copied.
    _details->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps left as left, whatever the layout direction.
    _details->setAlignment(Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute);
    _details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _details->setTextFormat(Qt::PlainText);
    // By default a QLabel guesses whether its text is rich text; a message containing tags would
    // then be formatted instead of shown as written.
    _sentence->setTextFormat(Qt::PlainText);
    _details->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 200);"));
    _details->hide();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->addWidget(_sentence, 0, 0);
    layout->addWidget(_detailsButton, 0, 1, Qt::AlignTop);
    layout->addWidget(_closeButton, 0, 2, Qt::AlignTop);
    layout->addWidget(_details, 1, 0, 1, 3);
    layout->setColumnStretch(0, 1);

    _hideTimer.setSingleShot(true);
    _hideTimer.setInterval(kDisplayMilliseconds);
    connect(&_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(_detailsButton, &QToolButton::clicked, this, &MessageBanner::toggleDetails);
    connect(_closeButton, &QToolButton::clicked, this, &QWidget::hide);
    // An explicitly hidden child stays hidden when its parent is shown, so the banner waits for
    // its first message.
    hide();
}

void MessageBanner::showMessage(const QString &sentence, const QString &details)
{
    _sentence->setText(sentence);
    _details->setText(details);
    _details->hide();
    // Settled before place(), because the layout leaves hidden widgets out when it measures the
    // height.
    _detailsButton->setVisible(!details.isEmpty());
    place(_bottomInset);
    show();
    raise();
    // Starting a running timer begins it again, so a newer message gets its full time.
    _hideTimer.start();
}

QString MessageBanner::text() const
{
    return _sentence->text();
}

QString MessageBanner::details() const
{
    return _details->text();
}

bool MessageBanner::detailsShown() const
{
    // Asks for the label's own flag; isVisible() would also be false whenever the banner itself is
    // hidden.
    return !_details->isHidden();
}

void MessageBanner::toggleDetails()
{
    _details->setVisible(_details->isHidden());
    // Open details stay until closed: they are there to be read or copied.
    if (detailsShown())
        _hideTimer.stop();
    else
        _hideTimer.start();
    place(_bottomInset);
}

void MessageBanner::place(int bottomInset)
{
    // Kept so that showMessage and toggleDetails can place the banner again without knowing the
    // inset.
    _bottomInset = bottomInset;
    const QWidget *host = parentWidget();
    // A host 400 wide gives 368, one 1000 wide gives 560, and one narrower than 32 gives 0 instead
    // of a negative width.
    const int width = std::clamp(host->width() - 32, 0, 560);
    // The details may just have been shown or hidden: measure afresh.
    layout()->invalidate();
    // The wrapped labels grow taller as the width shrinks, so the height is asked for at the width
    // just chosen.
    const int height = std::max(layout()->totalHeightForWidth(width), layout()->totalMinimumSize().height());
    setGeometry((host->width() - width) / 2, host->height() - bottomInset - 16 - height, width, height);
}

void MessageBanner::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    _hideTimer.stop();
}

void MessageBanner::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    // Hiding the banner under the pointer can also bring a leave event; a hidden banner needs no
    // timer.
    if (!detailsShown() && isVisible())
        _hideTimer.start();
}

} // namespace lumara
