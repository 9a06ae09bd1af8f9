/*
 * Shows the running downloads as one rich-text table in a label, with buttons that act on
 * RecitationDownloads. The panel keeps no figures of its own: each progressed or finished signal
 * runs refresh(), which reads all the progress again and rebuilds the whole table and the state of
 * the buttons. The table's length sets the panel's height, so place() has to follow a change of
 * the text; it also follows each resize of the screen.
 */
#include "reader/screen/download_panel.h"

#include "reader/platform/audio/recitation_downloads.h"
#include "reader/platform/audio/size_text.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/menu_filter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace lumara {

namespace {

constexpr int kWidestPanel = 640;
// The gap in pixels between the panel's lower edge and the bottom of the screen.
constexpr int kAboveBottom = 84;

// A folder that is not in the catalogue is returned as it is, so its download still has a title.
QString reciterName(const QString &serverFolder)
{
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    for (int row = 0; row < catalogue.size(); ++row) {
        if (catalogue.at(row).serverFolder == serverFolder)
            return catalogue.at(row).displayName;
    }
    return serverFolder;
}

// Rich text lays tables out left to right: for a right-to-left interface the cells of a row go
// in reversed, the first at the right.
QString tableRow(QStringList cells)
{
    if (interfaceDirection() == Qt::RightToLeft)
        std::reverse(cells.begin(), cells.end());
    return QStringLiteral("<tr>") + cells.join(QString()) + QStringLiteral("</tr>");
}

// A line across the columns, at the start of the line.
QString wholeRow(const QString &html, const QString &style = {})
{
    // The align attribute names a fixed side, so the side where a line starts is worked out from
    // the interface's direction.
    const QString start = interfaceDirection() == Qt::RightToLeft ? QStringLiteral("right") : QStringLiteral("left");
    // The span of 4 must match the cells that row() and the headings in refresh() give. arg() with
    // three texts fills all places in one pass, so a "%1" inside the html is left alone.
    return QStringLiteral("<tr><td colspan='4' align='%1' style='%2'>%3</td></tr>").arg(start, style, html);
}

// A download's title on a line of its own, across the columns, and its figures below it: a
// fifth column for the title made the table wider than a narrow window, which cut the title.
QString row(const QString &title, const DownloadProgress &progress, bool bold)
{
    const QString cell = bold ? QStringLiteral("<td style='padding:2px 8px'><b>%1</b></td>")
                              : QStringLiteral("<td style='padding:2px 8px'>%1</td>");
    const QString verses =
        QStringLiteral("%1/%2").arg(interfaceNumber(progress.keptVerses), interfaceNumber(progress.verses));
    const QString size = QStringLiteral("%1 / %2").arg(sizeText(progress.doneBytes), sizeText(progress.expectedBytes));
    // Without a measured speed, or below without an estimate of the time left, the cell shows a
    // dash.
    const QString speed =
        progress.bytesPerSecond > 0 ? sizeText(progress.bytesPerSecond) + QStringLiteral("/s") : QStringLiteral("—");
    const QString left = progress.secondsLeft ? durationText(*progress.secondsLeft) : QStringLiteral("—");
    // The Latin sizes and speeds are kept as one left-to-right run each.
    const auto ltr = [](const QString &text) {
        // U+200E is the left-to-right mark; one at each end keeps the slash and the units in place
        // inside Arabic text.
        return QChar(0x200e) + text + QChar(0x200e);
    };
    // The title becomes part of the HTML, so characters such as < and & are escaped to show as
    // themselves.
    const QString heading = bold ? QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()) : title.toHtmlEscaped();
    return wholeRow(heading, QStringLiteral("padding:6px 8px 0 8px"))
        + tableRow({cell.arg(verses), cell.arg(ltr(size)), cell.arg(ltr(speed)), cell.arg(ltr(left))});
}

} // namespace

DownloadPanel::DownloadPanel(RecitationDownloads &downloads, QWidget *screen)
    : QFrame(screen), _downloads(downloads), _table(new QLabel(this)), _pause(new QPushButton(this)),
      _cancel(new QPushButton(tr("إلغاء"), this)), _close(new QPushButton(tr("إغلاق"), this))
{
    setObjectName(QStringLiteral("downloadPanel"));
    setLayoutDirection(interfaceDirection());
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(tr("التنزيلات")), this);
    _table->setTextFormat(Qt::RichText);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(_pause);
    buttons->addWidget(_cancel);
    buttons->addStretch();
    buttons->addWidget(_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(_table);
    layout->addLayout(buttons);

    connect(_pause, &QPushButton::clicked, this,
            [this] { _downloads.isPaused() ? _downloads.resume() : _downloads.pause(); });
    connect(_cancel, &QPushButton::clicked, this, [this] { _downloads.cancel(); });
    // Closing only hides the panel: the signals stay connected, and the table is kept up to date
    // for the next showing.
    connect(_close, &QPushButton::clicked, this, &QWidget::hide);
    connect(&_downloads, &RecitationDownloads::progressed, this, &DownloadPanel::refresh);
    connect(&_downloads, &RecitationDownloads::finished, this, &DownloadPanel::refresh);
    screen->installEventFilter(this);
    // The table is filled before place() because the height comes from sizeHint(). refresh() does
    // not place the panel here itself, as it is not visible yet.
    refresh();
    place();
}

// Only watches the screen's resize; the event goes on, so the screen still handles it.
bool DownloadPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void DownloadPanel::place()
{
    const QWidget *screen = parentWidget();
    // On a screen 1000 by 700 a panel 200 high gets width 640 at x 180 and y 416 (700 - 84 - 200).
    // On one 400 wide it gets width 368, which leaves 16 at each side. The top never goes above 0.
    const int width = std::min(kWidestPanel, screen->width() - 32);
    const int height = sizeHint().height();
    setGeometry((screen->width() - width) / 2, std::max(0, screen->height() - kAboveBottom - height), width, height);
    raise();
}

void DownloadPanel::refresh()
{
    QStringList headings;
    for (const QString &heading : {tr("الآيات"), tr("الحجم"), tr("السرعة"), tr("الوقت الباقي")})
        headings << QStringLiteral("<th>%1</th>").arg(heading);
    QString html = QStringLiteral("<table>") + tableRow(headings);
    // This one list decides the rows, the total line and whether the buttons are enabled, so they
    // agree with each other.
    const QList<DownloadProgress> items = _downloads.progress();
    for (const DownloadProgress &item : items)
        html += row(QStringLiteral("%1 — %2").arg(reciterName(item.serverFolder), item.label), item, false);
    if (items.isEmpty())
        html += wholeRow(tr("لا تنزيلات"));
    else
        html += row(tr("المجموع"), _downloads.total(), true);
    _table->setText(html + QStringLiteral("</table>"));
    _pause->setText(_downloads.isPaused() ? tr("استئناف") : tr("إيقاف مؤقت"));
    _pause->setEnabled(!items.isEmpty());
    _cancel->setEnabled(!items.isEmpty());
    // A download added or finished changes the number of rows and so the height.
    if (isVisible())
        place();
}

} // namespace lumara
