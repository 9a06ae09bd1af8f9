/*
 * Adds a download submenu to the reciter menu and ties it to the download queue and the files kept
 * on disk. A chosen entry becomes a verse span, which download() turns into file names for the
 * reciter chosen at that moment and hands to the queue. The queue and its panel are made on first
 * use, while marking what is kept reads the disk and needs neither. Marks are worked out again
 * each time a menu is about to open.
 */
#include "reader/screen/offline_recitations.h"

#include "reader/recitation/recitation_files.h"
#include "reader/recitation/reciter_catalogue.h"
#include "reader/screen/download_panel.h"
#include "reader/screen/menu_filter.h"
#include "reader/screen/popup_menu.h"
#include "reader/state/mushaf_tables.h"
#include "reader/state/reader_state.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace lumara {

namespace {

// The constructor looks for this file and downloads() hands the same path to the queue; the two
// must agree for unfinished downloads to be noticed at start.
QString queueFile()
{
    return KeptRecitations::defaultRoot() + QStringLiteral("/downloads.queue");
}

// Numbers count from 1 in table order, so the first row gets 1, its chapter number.
QList<MenuEntry> chapterEntries()
{
    QList<MenuEntry> entries;
    int number = 0;
    for (const ChapterRow &row : chapterTable())
        entries.append({row.name.toString(), ++number, {}});
    return entries;
}

QStringList partNames()
{
    QStringList names;
    for (const PartRow &row : partTable())
        names << row.name.toString();
    return names;
}

} // namespace

// Members are initialised in the order of their declaration, so _menu must stay declared before
// _chapters and _parts, whose constructors receive it.
OfflineRecitations::OfflineRecitations(QWidget &screen, PopupMenu &reciterMenu, const ReaderState &readerState,
                                       QString audioBase)
    : QObject(&screen), _screen(screen), _reciterMenu(reciterMenu), _readerState(readerState),
      _audioBase(std::move(audioBase)), _menu(new QMenu(tr("تنزيل"), &reciterMenu)),
      _chapters(new PopupMenu(chapterEntries(), _menu)), _parts(new PopupMenu(partNames(), _menu))
{
    _menu->setLayoutDirection(Qt::RightToLeft);
    _chapters->setTitle(tr("سورة"));
    _chapters->setFilterable(tr("اكتب اسم السورة أو رقمها"));
    _parts->setTitle(tr("جزء"));
    _menu->addMenu(_chapters);
    _menu->addMenu(_parts);
    QAction *whole = _menu->addAction(tr("التلاوة كاملة"));
    _menu->addSeparator();
    QAction *showPanel = _menu->addAction(tr("التنزيلات"));
    _removeAction = _menu->addAction(tr("حذف ملفات هذا القارئ"));
    _reciterMenu.addSeparator();
    _reciterMenu.addMenu(_menu);

    connect(_chapters, &PopupMenu::chosen, this, [this](const QString &name) {
        // The menu reports a name; its table row plus 1 is the chapter number, so row 0 gives the
        // span from chapter 1 to chapter 1.
        const int chapter = chapterRowByName(name) + 1;
        download(chaptersSpan(chapter, chapter), tr("سورة %1").arg(name));
    });
    connect(_parts, &PopupMenu::chosen, this,
            [this](const QString &name) { download(partSpan(partRowByName(name) + 1), name); });
    connect(whole, &QAction::triggered, this, [this] { download(wholeSpan(), tr("التلاوة كاملة")); });
    connect(showPanel, &QAction::triggered, this, [this] {
        panel().show();
        panel().raise();
    });
    connect(_removeAction, &QAction::triggered, this, &OfflineRecitations::removeKeptFiles);
    connect(&_reciterMenu, &QMenu::aboutToShow, this, &OfflineRecitations::markKept);
    // Done as the chapter list opens and not in markKept(), so that opening the reciter menu alone
    // does not check every chapter's files.
    connect(_chapters, &QMenu::aboutToShow, this, [this] {
        QStringList kept;
        for (int chapter : keptChapters())
            kept << chapterTable()[size_t(chapter - 1)].name.toString();
        _chapters->setMarked(kept);
    });

    // Downloads left unfinished at the last exit carry on.
    if (QFile::exists(queueFile()))
        panel().show();
}

OfflineRecitations::~OfflineRecitations() = default;

RecitationDownloads &OfflineRecitations::downloads()
{
    // The check keeps a single queue object, and a single connection to its stopped signal,
    // however often this is called.
    if (!_downloads) {
        RecitationDownloads::Settings settings;
        settings.base = _audioBase;
        settings.caFile = qEnvironmentVariable("LUMARA_CA_FILE");
        settings.root = _kept.root();
        settings.queueFile = queueFile();
        _downloads = new RecitationDownloads(settings, this);
        connect(_downloads, &RecitationDownloads::stopped, this,
                [this](const QString &cause) { emit message(tr("توقف التنزيل."), cause); });
    }
    return *_downloads;
}

DownloadPanel &OfflineRecitations::panel()
{
    // Asking for the panel also makes the queue through downloads(), which is why the constructor
    // need only show the panel.
    if (!_panel)
        _panel = new DownloadPanel(downloads(), &_screen);
    return *_panel;
}

const Reciter &OfflineRecitations::chosenReciter() const
{
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    // The index is brought within the catalogue: -1 gives the first reciter, and 7 in a catalogue
    // of 5 gives row 4. The catalogue must hold at least one reciter, or the upper bound would
    // fall below the lower.
    return catalogue.at(std::clamp(int(_readerState.reciterIndex), 0, catalogue.size() - 1));
}

void OfflineRecitations::download(const VerseSpan &span, const QString &label)
{
    const Reciter &reciter = chosenReciter();
    // A value returned by add() is the reason for refusal; no value means accepted, and only then
    // is the panel brought up.
    const std::optional<QString> refusal =
        downloads().add({reciter.serverFolder, label, recitationFiles(span, &reciter)});
    if (refusal) {
        emit message(tr("لم يبدأ التنزيل."), *refusal);
        return;
    }
    panel().show();
    panel().raise();
}

void OfflineRecitations::removeKeptFiles()
{
    const QString folder = chosenReciter().serverFolder;
    if (_downloads) {
        const QList<DownloadProgress> items = _downloads->progress();
        // Goes from last to first, so that if a cancelled item leaves the queue, the lower indexes
        // still to be visited name the same items as in the list fetched above.
        for (int index = int(items.size()) - 1; index >= 0; --index) {
            if (items[index].serverFolder == folder)
                _downloads->cancel(index);
        }
    }
    if (!_kept.remove(folder))
        emit message(tr("تعذر حذف بعض ملفات القارئ."), _kept.folderOf(folder));
}

QList<int> OfflineRecitations::keptChapters() const
{
    const Reciter &reciter = chosenReciter();
    const QStringList files = _kept.keptFiles(reciter.serverFolder);
    const QSet<QString> kept(files.begin(), files.end());
    QList<int> chapters;
    for (int chapter = 1; chapter <= kChapterCount && !kept.isEmpty(); ++chapter) {
        const QStringList needed = recitationFiles(chaptersSpan(chapter, chapter), &reciter);
        // One missing file is enough to leave the chapter out. The loop above does not run at all
        // when nothing is kept.
        if (std::all_of(needed.begin(), needed.end(), [&](const QString &file) { return kept.contains(file); }))
            chapters << chapter;
    }
    return chapters;
}

void OfflineRecitations::markKept()
{
    // Each reciter with kept files says how many of its verses are kept.
    const ReciterCatalogue &catalogue = ReciterCatalogue::builtIn();
    const QStringList keptReciters = _kept.keptReciters();
    QHash<QString, QString> details;
    for (int row = 0; row < catalogue.size(); ++row) {
        const Reciter &reciter = catalogue.at(row);
        QString detail;
        if (keptReciters.contains(reciter.serverFolder)) {
            const qsizetype verses = _kept.keptFiles(reciter.serverFolder).size();
            // The number of kept files stands for the number of verses; reaching kVerseCount reads
            // as complete, anything less shows the count.
            detail = verses >= kVerseCount ? tr("محفوظ كاملًا") : tr("محفوظ %1 آية").arg(arabicIndicNumber(int(verses)));
        }
        // Reciters without kept files are entered too, with an empty text.
        details.insert(reciter.displayName, detail);
    }
    _reciterMenu.setDetails(details);
    // Follows the chosen reciter, the one removeKeptFiles() works on.
    _removeAction->setEnabled(keptReciters.contains(chosenReciter().serverFolder));
}

} // namespace lumara
