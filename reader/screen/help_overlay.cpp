#include "reader/screen/help_overlay.h"

#include "reader/screen/interface_language.h"
#include "reader/screen/keyboard_shortcuts.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace lumara {

namespace {
constexpr QRgb kDimColour = 0x99000000;   // black at opacity 0.6 over the screen
constexpr QRgb kPanelColour = 0xF2202124; // a dark grey panel, nearly opaque
constexpr QRgb kTextColour = 0xFFFFFFFF;
constexpr QRgb kKeyColour = 0xFFFFD54F; // amber: the keys stand out from what they do
constexpr QRgb kHintColour = 0xB3FFFFFF;
constexpr int kTextPixels = 16;
constexpr int kMargin = 12; // between the panel and the window's edges

QLabel *label(const QString &text, QRgb colour, int pixelSize, bool bold, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    QFont font = result->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    result->setFont(font);
    QPalette colours = result->palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    result->setPalette(colours);
    return result;
}
} // namespace

HelpOverlay::HelpOverlay(QWidget *screen) : QWidget(screen), _panel(new QFrame)
{
    setLayoutDirection(interfaceDirection());
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(screen->rect());
    screen->installEventFilter(this);
    _panel->setMaximumWidth(std::max(0, width() - 2 * kMargin - style()->pixelMetric(QStyle::PM_ScrollBarExtent)));

    _panel->setObjectName(QStringLiteral("helpPanel"));
    _panel->setStyleSheet(QStringLiteral("#helpPanel { background: %1; border-radius: 12px; }")
                              .arg(QColor::fromRgba(kPanelColour).name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(_panel);
    column->setContentsMargins(28, 20, 28, 20);
    column->setSpacing(14);
    // A label that wraps takes the whole width of its place and aligns its text itself: placed
    // with an alignment, it would wrap at a width of its own choosing while its row keeps the
    // height of one line, and the lines would run into each other.
    QLabel *title = label(tr("اختصارات لوحة المفاتيح"), kTextColour, 20, true, _panel);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    auto *table = new QGridLayout;
    table->setHorizontalSpacing(24);
    table->setVerticalSpacing(8);
    int row = 0;
    for (const ShortcutRow &shortcut : keyboardShortcuts()) {
        const QString keys = shortcutKeysText(shortcut);
        _lines.append({shortcut.description, keys});
        // A label aligns by its own direction: the description takes the interface's, at the
        // line's start.
        QLabel *descriptionLabel = label(shortcut.description, kTextColour, kTextPixels, false, _panel);
        descriptionLabel->setWordWrap(true);
        descriptionLabel->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        table->addWidget(descriptionLabel, row, 0);
        QLabel *keysLabel = label(keys, kKeyColour, kTextPixels, true, _panel);
        // Key names are Latin: read left to right, placed at the line's end.
        keysLabel->setLayoutDirection(Qt::LeftToRight);
        keysLabel->setTextFormat(Qt::PlainText);
        keysLabel->setWordWrap(true);
        const Qt::Alignment lineEnd = interfaceDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
        keysLabel->setAlignment(lineEnd | Qt::AlignAbsolute | Qt::AlignVCenter);
        table->addWidget(keysLabel, row, 1);
        ++row;
    }
    column->addLayout(table);
    column->addWidget(label(tr("للإغلاق: Esc أو F1 أو نقرة"), kHintColour, 13, false, _panel), 0, Qt::AlignHCenter);

    // The panel in the middle of what the window shows, never wider: in a narrow window the
    // descriptions wrap, and a panel taller than the window scrolls.
    auto *holder = new QWidget;
    auto *centre = new QVBoxLayout(holder);
    centre->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    centre->addWidget(_panel, 0, Qt::AlignCenter);
    _panel->setAutoFillBackground(false);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setAttribute(Qt::WA_NoSystemBackground);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->setWidget(holder);
    holder->setAutoFillBackground(false); // setWidget turned it on
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
}

QList<QPair<QString, QString>> HelpOverlay::lines() const
{
    return _lines;
}

bool HelpOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // Never wider than the window: a narrow one wraps the lines instead of cutting them.
        _panel->setMaximumWidth(std::max(0, width() - 2 * kMargin - style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    }
    return QWidget::eventFilter(watched, event);
}

void HelpOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kDimColour));
}

void HelpOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit dismissed();
}

void HelpOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
}

} // namespace lumara
