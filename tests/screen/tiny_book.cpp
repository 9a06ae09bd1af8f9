/*
 * Writes the book's files to disk on the first call of folder() and hands out the same path from
 * then on. One image and one location text are built in memory and written under 604 numbers, so
 * the pages differ in name alone. A file that cannot be written whole throws, so no test runs on a
 * cut-off book.
 */
#include "tiny_book.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace lumara {

namespace {

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray pageImage()
{
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 400 600\" width=\"400\" "
                             "height=\"600\"><rect width=\"400\" height=\"600\" fill=\"white\"/><rect x=\"10\" "
                             "y=\"10\" width=\"380\" height=\"580\" fill=\"none\" stroke=\"black\" "
                             "stroke-width=\"4\"/></svg>");
}

// Entry 5 gives the numbers 0,104,400,16: a band from y 104 to 120, with entryY(5) = 112 at its
// middle. The next band begins at 124, so 4 units between them belong to no entry. The last one,
// entry 23, ends at 480, inside the page's 600.
QByteArray verseLocations()
{
    QByteArray text;
    for (int entry = 0; entry < TinyBook::kEntriesPerPage; ++entry)
        text += QStringLiteral("%1ö2ö400,600-0,%2,400,16\n").arg(entry + 1).arg(20 * entry + 4).toUtf8();
    return text;
}

QString makeBook()
{
    // Static, because QTemporaryDir deletes its folder when destroyed; as a local it would take
    // the book away on return.
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    const QDir root(dir.path());
    for (const char *reading : {"hafs", "warsh", "db"})
        root.mkpath(QString::fromLatin1(reading));
    const QByteArray image = pageImage();
    const QByteArray locations = verseLocations();
    for (int page = 1; page <= 604; ++page) {
        write(root.filePath(QStringLiteral("hafs/%1.svg").arg(page)), image);
        write(root.filePath(QStringLiteral("warsh/%1.svg").arg(page)), image);
        write(root.filePath(QStringLiteral("db/%1").arg(page)), locations);
    }
    // A search index of two verses on page 6, each word in its entry's band.
    root.mkpath(QStringLiteral("search"));
    write(root.filePath(QStringLiteral("search/hafs.tsv")),
          QByteArrayLiteral(
              "lumara-search-index\t1\n"
              "2\t1\t6\t\xd9\x83\xd9\x84\xd9\x85\xd8\xa9 \xd8\xb1\xd8\xa8\t\t6:600,0,300,50 6:100,0,300,50\n"
              "2\t2\t6\t\xd9\x83\xd9\x84\xd9\x85\xd8\xa9\t\t6:600,50,300,50\n"));
    // The first hizb's quarters and the second's first, beginning on pages 1, 5, 7, 9 and 11.
    root.mkpath(QStringLiteral("divisions"));
    write(root.filePath(QStringLiteral("divisions/hafs.tsv")),
          QByteArrayLiteral("lumara-divisions\t1\tquarter\n1\t1\t1\t1\t1\n1\t2\t2\t26\t5\n1\t3\t2\t44\t7\n"
                            "1\t4\t2\t60\t9\n2\t1\t2\t75\t11\n"));
    return dir.path();
}

} // namespace

const QString &TinyBook::folder()
{
    // Initialised once, even with several threads calling. If makeBook() throws, the next call
    // tries again.
    static const QString path = makeBook();
    return path;
}

} // namespace lumara
