// Writes bookmarks named 1, 2, 3... into the library database at argv[1], one write at a
// time, printing each name once its write is committed, until it is killed.
#include "reader/library/library_database.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    lumara::LibraryDatabase database(QString::fromLocal8Bit(argv[1]));
    if (!database.isOpen())
        return 1;
    for (int written = 1;; ++written) {
        lumara::Bookmark bookmark;
        bookmark.name = QString::number(written);
        bookmark.chapter = 2;
        bookmark.verse = written % 286 + 1;
        bookmark.page = 2;
        bookmark.reading = QStringLiteral("hafs");
        if (!database.addBookmark(bookmark))
            return 1;
        std::printf("%d\n", written);
        std::fflush(stdout);
    }
}
