#include "reader/screen/message_banner.h"

#include <algorithm>

namespace lumara {

MessageBanner::MessageBanner(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setMargin(12);
    setStyleSheet(QStringLiteral("background: rgba(50, 50, 50, 235); color: white; border-radius: 8px;"));
    _hideTimer.setSingleShot(true);
    _hideTimer.setInterval(kDisplayMilliseconds);
    connect(&_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void MessageBanner::showMessage(const QString &text)
{
    setText(text);
    place(_bottomInset);
    show();
    raise();
    _hideTimer.start();
}

void MessageBanner::place(int bottomInset)
{
    _bottomInset = bottomInset;
    const QWidget *host = parentWidget();
    const int width = std::clamp(host->width() - 32, 0, 480);
    const int height = heightForWidth(width);
    setGeometry((host->width() - width) / 2, host->height() - bottomInset - 16 - height, width, height);
}

} // namespace lumara
