#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace lumara {

// What a shortcut of the reader screen does.
enum class ReaderCommand {
    nextPage,
    previousPage,
    firstPage,
    lastPage,
    playPause,
    nextVerse,
    previousVerse,
    stopRecitation,
    repeatCount,
    goToPage,
    fitWidth,
    fitPage,
    zoomIn,
    zoomOut,
    zoomReset,
    wheelZoom,
    nightColours,
    fullScreen,
    help,
    close,
    quit,
    search,
    nextResult,
    previousResult,
    back,
    forward,
    addBookmark,
    setReadingPlace,
    bookmarks,
    verseMenu,
};

// One line of the reader's shortcut list: the keys (or, for a mouse gesture, its name) and
// what they do.
struct ShortcutRow {
    ReaderCommand command;
    QList<QKeySequence> keys; // empty for a gesture
    QString gesture;          // how a row without keys is reached; empty otherwise
    QString description;
};

// Every shortcut of the reader screen in the order the help shows them, described in the
// interface's language. The screen binds its keys from this list, so the help and the bindings
// cannot disagree.
QList<ShortcutRow> keyboardShortcuts();

// The keys of a row as people read them ("Ctrl+G", "F1 / ?"), or its gesture.
QString shortcutKeysText(const ShortcutRow &row);

// The tooltip of a control that does the command: what it does and its keys
// ("الانتقال إلى صفحة (Ctrl+G)"); `what` replaces the row's description when given.
QString shortcutToolTip(ReaderCommand command, const QString &what = {});

} // namespace lumara
