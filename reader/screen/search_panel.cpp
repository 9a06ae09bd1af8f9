/*
 * Searches the verses of one reading as the user types and shows the hits as rich-text rows. Text
 * changes go to runSearch, which asks the current reading's VerseSearch for hits, stores them in
 * _results and lets showResults rebuild the list. Indexes are read on a worker thread, one at a
 * time, and kept per reading in _searches; when a load ends, its handler runs the search again for
 * the text then in the field. Keys typed in the field are intercepted by eventFilter, so the list
 * is driven without taking the focus.
 */
#include "reader/screen/search_panel.h"

#include "reader/screen/interface_language.h"
#include "reader/platform/reader_error.h"
#include "reader/screen/menu_marks.h"
#include "reader/screen/screen_colors.h"
#include "reader/screen/screen_log.h"
#include "reader/screen/menu_filter.h"
#include "reader/state/mushaf_tables.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <QCoreApplication>

namespace lumara {

namespace {

// Chapters count from 1 and the table from 0, so chapter 2 reads entry 1; partOfPage is likewise
// given the page less one. The chapter must be at least 1, as nothing here checks it.
QString resultHeading(const IndexedVerse &verse)
{
    return QCoreApplication::translate("lumara::SearchPanel", "%1 %2 · ص %3 · %4")
        .arg(chapterTable()[std::size_t(verse.chapter - 1)].name.toString(), interfaceNumber(verse.verse),
             interfaceNumber(verse.page), partOfPage(verse.page - 1));
}

// A word as the panel's font can draw it: the Quranic sukun as the common one; the letters of
// the mushaf's script that the font lacks as their common form (a letter left out would change
// the word); the marks the font has no glyph for left out (the page shows them; copying keeps
// them).
QString drawable(const QString &word, const QFontMetrics &metrics)
{
    QString shown;
    for (QChar c : word) {
        // This replacement is made whether or not the font has the character, unlike the ones
        // below.
        if (c == u'\u06E1')
            c = u'\u0652';
        if (!metrics.inFont(c)) {
            if (c == u'\u0671') // alef wasla
                c = u'\u0627';
            else if (c == u'\u06D2') // yeh barree, written without dots as a final yeh
                c = u'\u0649';
        }
        // The font is asked again because c may have been replaced above: a common form is kept
        // only if the font has it.
        if (metrics.inFont(c))
            shown.append(c);
    }
    return shown;
}

// The positions in words must be in ascending order, as binary_search relies on it. They count
// from 0: {1, 3} makes the second and fourth words bold. Each word is escaped before the tags go
// round it, so its text can't be read as markup.
QString emphasised(const IndexedVerse &verse, const std::vector<int> &words, const QColor &colour,
                   const QFontMetrics &metrics)
{
    QStringList html;
    for (qsizetype w = 0; w < verse.words.size(); ++w) {
        const QString word = drawable(verse.words[w], metrics).toHtmlEscaped();
        const bool matched = std::binary_search(words.begin(), words.end(), int(w));
        html << (matched ? QStringLiteral("<b style=\"color:%1\">%2</b>").arg(colour.name(), word) : word);
    }
    return html.join(u' ');
}

} // namespace

SearchPanel::SearchPanel(QString assetsFolder, QWidget *parent)
    : QWidget(parent), _assetsFolder(std::move(assetsFolder)), _field(new QLineEdit(this)), _count(new QLabel(this)),
      _list(new QListWidget(this))
{
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(_field);
    layout->addWidget(_count);
    layout->addWidget(_list, 1);
    _field->setPlaceholderText(tr("ابحث بكلمات الآية أو برقمها (٢:٢٥٥، البقرة ٢٥٥)"));
    _field->setClearButtonEnabled(true);
    // The filter sees the key presses before the line edit does, which lets the arrows and Enter
    // act on the list.
    _field->installEventFilter(this);
    _list->setWordWrap(true);
    // Rows wrap to the list's width (see showResults): nothing to scroll sideways.
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on a row leaves the keyboard in the field, where the filter listens.
    _list->setFocusPolicy(Qt::NoFocus);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(_field, &QLineEdit::textChanged, this, &SearchPanel::runSearch);
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { openRow(_list->row(item)); });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { openRow(_list->row(item)); });
    // The result is stored under the reading it was started for, which may no longer be the
    // current one. If the reading changed from A to B during the load, A's index is kept and the
    // search that follows starts the load of B.
    connect(&_loading, &QFutureWatcher<std::shared_ptr<const VerseSearch>>::finished, this, [this] {
        const std::shared_ptr<const VerseSearch> loaded = _loading.result();
        if (loaded)
            _searches.insert(_loadingReading, loaded);
        _loadingReading.clear();
        if (!loaded)
            _count->setText(tr("تعذّر فتح فهرس البحث لهذه الرواية."));
        else
            runSearch();
        loadIndex();
    });
    setNightMode(false);
}

// A hidden panel only notes the reading; open() runs the search later.
void SearchPanel::setReading(const QString &reading)
{
    if (reading == _reading)
        return;
    _reading = reading;
    if (isVisible())
        runSearch();
}

void SearchPanel::setNightMode(bool night)
{
    _night = night;
    const QString text = night ? QStringLiteral("#e8e0c8") : QStringLiteral("#1d1d1d");
    const QString field = night ? QStringLiteral("#202020") : QStringLiteral("#ffffff");
    setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 11pt; } "
                                 "QLineEdit { background: %2; color: %1; font-size: 13pt; padding: 4px; } "
                                 "QListWidget { background: transparent; color: %1; border: none; font-size: 12pt; } "
                                 "QListWidget::item { border-bottom: 1px solid rgba(128,128,128,60); padding: 6px; } "
                                 "QListWidget::item:selected { background: rgba(200,160,40,70); color: %1; }")
                      .arg(text, field));
    // The rows carry their colours inside their HTML, out of the style sheet's reach, so they are
    // built anew.
    showResults();
    update();
}

void SearchPanel::open()
{
    show();
    raise();
    _field->setFocus();
    _field->selectAll();
    // Focusing and selecting change no text and so start no search, yet the reading may have
    // changed while the panel was hidden.
    runSearch();
}

// The pointer is borrowed from the shared pointer held in _searches; the caller must not delete
// it.
const VerseSearch *SearchPanel::search() const
{
    const auto found = _searches.find(_reading);
    return found == _searches.end() ? nullptr : found->get();
}

const VerseSearch *SearchPanel::searchNow()
{
    loadIndex();
    if (!_loadingReading.isEmpty()) {
        // The index being read is wanted now: take it without waiting for the finished signal.
        _loading.waitForFinished();
        if (const std::shared_ptr<const VerseSearch> loaded = _loading.result())
            _searches.insert(_loadingReading, loaded);
    }
    // _loadingReading stays set on purpose: the finished signal still arrives through the event
    // loop, and its handler needs the name to store the same pointer again.
    return search();
}

// Does nothing if the index is already held, a load is running or no reading is set. This lets
// runSearch call it at every keystroke.
void SearchPanel::loadIndex()
{
    if (_searches.contains(_reading) || _loading.isRunning() || _reading.isEmpty())
        return;
    _loadingReading = _reading;
    const QString path = QDir(_assetsFolder).filePath(SearchIndex::assetPath(_reading));
    // The worker captures the path and not the panel, so it touches no member from the other
    // thread. A ReaderError becomes a null result, which the handler in the constructor turns into
    // a message.
    _loading.setFuture(QtConcurrent::run([path]() -> std::shared_ptr<const VerseSearch> {
        try {
            return std::make_shared<const VerseSearch>(std::make_shared<const SearchIndex>(SearchIndex::load(path)));
        } catch (const ReaderError &error) {
            qCWarning(screenLog, "cannot read the search index: %s", qPrintable(error.message()));
            return nullptr;
        }
    }));
}

void SearchPanel::runSearch()
{
    const VerseSearch *verseSearch = search();
    if (!verseSearch) {
        // Old hits are dropped together with their rows, since their row numbers belong to the
        // index they were found in.
        _results = {};
        _list->clear();
        _count->setText(_field->text().trimmed().isEmpty() ? QString() : tr("جارٍ تحضير البحث…"));
        loadIndex();
        return;
    }
    _results = verseSearch->search(_field->text());
    showResults();
}

void SearchPanel::showResults()
{
    _list->clear();
    const VerseSearch *verseSearch = search();
    if (!verseSearch)
        return;
    const QString query = _field->text().trimmed();
    _count->setText(query.isEmpty()             ? QString()
                        : _results.hits.empty() ? tr("لا نتائج")
                                                : tr("%1 نتيجة").arg(interfaceNumber(int(_results.hits.size()))));
    const QColor emphasis = _night ? QColor(0xf0c060) : QColor(0x9a5b00);
    const QColor text = _night ? QColor(0xe8e0c8) : QColor(0x1d1d1d);
    // With 350 hits the label says 350 while 200 rows are made.
    const std::size_t listed = std::min<std::size_t>(_results.hits.size(), kListedResults);
    for (std::size_t i = 0; i < listed; ++i) {
        const SearchHit &hit = _results.hits[i];
        const IndexedVerse &verse = verseSearch->index().verses()[std::size_t(hit.row)];
        auto *item = new QListWidgetItem(_list);
        auto *label = new QLabel;
        label->setWordWrap(true);
        label->setTextFormat(Qt::RichText);
        label->setContentsMargins(4, 6, 4, 6);
        // Clicks pass through the label to the list, which can then report the item clicked.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        _list->setItemWidget(item, label);
        // The label has just become a child of the list and takes its font from the panel's style
        // sheet. Polishing applies that font now, so the metrics used below for the glyph check
        // and the height are the right ones.
        label->ensurePolished();
        label->setText(QStringLiteral("<div style=\"color:%1\"><small>%2</small><br>%3</div>")
                           .arg(text.name(), resultHeading(verse).toHtmlEscaped(),
                                emphasised(verse, hit.words, emphasis, label->fontMetrics())));
        // Room is left for the vertical scroll bar, which the rows made here may bring.
        const int width =
            _list->contentsRect().width() - _list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _list) - 8;
        // A contents width of 360 and a scroll bar of 14 give 360 - 14 - 8 = 338. The 12 added to
        // the height matches the item's padding of 6 above and 6 below.
        item->setSizeHint(QSize(width, label->heightForWidth(width) + 12));
    }
    // With the first row chosen, Enter opens a result right after typing.
    if (listed > 0)
        _list->setCurrentRow(0);
}

// Rows are made in the order of the hits, so a row number is also an index into _results. The
// check also stops the -1 that currentRow gives when nothing is chosen.
void SearchPanel::openRow(int row)
{
    const VerseSearch *verseSearch = search();
    if (!verseSearch || row < 0 || std::size_t(row) >= _results.hits.size())
        return;
    _list->setCurrentRow(row);
    const SearchHit &hit = _results.hits[std::size_t(row)];
    emit resultOpened(verseSearch->index().verses()[std::size_t(hit.row)], hit.words);
}

void SearchPanel::openNext(bool forward)
{
    const int count = _list->count();
    if (count == 0)
        return;
    const int current = _list->currentRow();
    // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from being
    // negative: of 5 rows, row 0 goes back to 4 % 5 = 4, and row 4 goes forward to 5 % 5 = 0.
    openRow(current < 0 ? 0 : (current + (forward ? 1 : count - 1)) % count);
}

// The arrows stop at the first and last rows, while F3 wraps round. Handled keys return true even
// with an empty list, so the field never acts on them; the others go on to it.
bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int count = _list->count();
        switch (key->key()) {
            case Qt::Key_Down:
                if (count > 0)
                    _list->setCurrentRow(std::min(_list->currentRow() + 1, count - 1));
                return true;
            case Qt::Key_Up:
                if (count > 0)
                    _list->setCurrentRow(std::max(_list->currentRow() - 1, 0));
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                openRow(_list->currentRow());
                return true;
            case Qt::Key_F3:
                openNext(!(key->modifiers() & Qt::ShiftModifier));
                return true;
            case Qt::Key_Escape:
                hide();
                emit closed();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), _night ? QColor(0x141414) : QColor(0xf4efe2));
    painter.fillRect(QRect(0, 0, 1, height()), QColor(128, 128, 128, 90));
}

} // namespace lumara
