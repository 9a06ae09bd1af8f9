#pragma once

#include "reader/platform/audio/recitation_downloads.h"

#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace lumara {

class DownloadPanel;
class PopupMenu;
class ReaderState;
struct Reciter;
struct VerseSpan;

// Recitations kept for listening offline, from the reciter menu: its download entry keeps a
// chapter, a part or the whole recitation of the chosen reciter, shows the download panel, and
// removes the reciter's kept files. As the reciter menu opens it marks the reciters with kept
// files, and the chapter list the chapters kept whole. The downloads start only when asked for,
// or at start when some were left unfinished.
class OfflineRecitations : public QObject {
    Q_OBJECT
public:
    OfflineRecitations(QWidget &screen, PopupMenu &reciterMenu, const ReaderState &readerState, QString audioBase);
    ~OfflineRecitations() override;

    QMenu *downloadMenu() const { return _menu; }
    PopupMenu *chapterMenu() const { return _chapters; }
    PopupMenu *partMenu() const { return _parts; }
    // The downloads and their panel; made on first use.
    RecitationDownloads &downloads();
    DownloadPanel &panel();

    // Keeps the chosen reciter's verses of the span, shown under `label`; says why not when
    // refused (not enough room, ...).
    void download(const VerseSpan &span, const QString &label);
    // Removes the chosen reciter's kept files (its downloads are cancelled first).
    void removeKeptFiles();
    // The chapters (1..114) of which the chosen reciter's every file is kept.
    QList<int> keptChapters() const;

signals:
    // A message for people, and its technical cause.
    void message(const QString &sentence, const QString &details);

private:
    void markKept();
    const Reciter &chosenReciter() const;

    QWidget &_screen;
    PopupMenu &_reciterMenu;
    const ReaderState &_readerState;
    QString _audioBase;
    KeptRecitations _kept;
    QMenu *_menu;
    PopupMenu *_chapters;
    PopupMenu *_parts;
    QAction *_removeAction;
    RecitationDownloads *_downloads = nullptr;
    DownloadPanel *_panel = nullptr;
};

} // namespace lumara
