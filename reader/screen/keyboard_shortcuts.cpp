#include "reader/screen/keyboard_shortcuts.h"

#include <QStringList>

namespace lumara {

const QList<ShortcutRow> &keyboardShortcuts()
{
    static const QList<ShortcutRow> rows = {
        {ReaderCommand::nextPage, {Qt::Key_Left, Qt::Key_PageDown}, {}, QStringLiteral("الصفحة التالية")},
        {ReaderCommand::previousPage, {Qt::Key_Right, Qt::Key_PageUp}, {}, QStringLiteral("الصفحة السابقة")},
        {ReaderCommand::firstPage, {Qt::Key_Home}, {}, QStringLiteral("الصفحة الأولى")},
        {ReaderCommand::lastPage, {Qt::Key_End}, {}, QStringLiteral("الصفحة الأخيرة")},
        {ReaderCommand::playPause, {Qt::Key_Space}, {}, QStringLiteral("تشغيل التلاوة أو إيقافها مؤقتًا")},
        // Verses follow the pages' direction: Ctrl with the key of the next page.
        {ReaderCommand::nextVerse, {Qt::CTRL | Qt::Key_Left}, {}, QStringLiteral("الآية التالية")},
        {ReaderCommand::previousVerse, {Qt::CTRL | Qt::Key_Right}, {}, QStringLiteral("الآية السابقة")},
        {ReaderCommand::stopRecitation, {Qt::Key_S}, {}, QStringLiteral("إيقاف التلاوة")},
        {ReaderCommand::repeatCount, {Qt::Key_R}, {}, QStringLiteral("عدد مرات تكرار الآية (١ إلى ٧)")},
        {ReaderCommand::goToPage, {Qt::CTRL | Qt::Key_G}, {}, QStringLiteral("الانتقال إلى صفحة")},
        {ReaderCommand::fitWidth, {Qt::Key_W}, {}, QStringLiteral("ملء العرض")},
        {ReaderCommand::fitPage, {Qt::Key_P}, {}, QStringLiteral("الصفحة كاملة")},
        {ReaderCommand::zoomIn, {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, {}, QStringLiteral("تكبير")},
        {ReaderCommand::zoomOut, {Qt::CTRL | Qt::Key_Minus}, {}, QStringLiteral("تصغير")},
        {ReaderCommand::zoomReset, {Qt::CTRL | Qt::Key_0}, {}, QStringLiteral("إلغاء التكبير")},
        {ReaderCommand::wheelZoom, {}, QStringLiteral("Ctrl + عجلة الفأرة"), QStringLiteral("تكبير أو تصغير")},
        {ReaderCommand::nightColours, {Qt::CTRL | Qt::Key_N}, {}, QStringLiteral("ألوان الليل")},
        {ReaderCommand::fullScreen, {Qt::Key_F11}, {}, QStringLiteral("ملء الشاشة أو الخروج منه")},
        {ReaderCommand::help, {Qt::Key_F1, Qt::Key_Question}, {}, QStringLiteral("عرض هذه المساعدة أو إخفاؤها")},
        {ReaderCommand::close,
         {Qt::Key_Escape},
         {},
         QStringLiteral("إغلاق المساعدة أو نافذة الانتقال، أو الخروج من ملء الشاشة")},
        {ReaderCommand::quit, {Qt::CTRL | Qt::Key_Q}, {}, QStringLiteral("إنهاء البرنامج")},
    };
    return rows;
}

QString shortcutKeysText(const ShortcutRow &row)
{
    if (row.keys.isEmpty())
        return row.gesture;
    QStringList texts;
    for (const QKeySequence &keys : row.keys)
        texts.append(keys.toString(QKeySequence::NativeText));
    return texts.join(QStringLiteral(" / "));
}

QString shortcutToolTip(ReaderCommand command, const QString &what)
{
    for (const ShortcutRow &row : keyboardShortcuts()) {
        if (row.command != command)
            continue;
        // The keys read left to right inside the right-to-left sentence.
        constexpr QChar kLeftToRightIsolate(0x2066);
        constexpr QChar kPopIsolate(0x2069);
        return QStringLiteral("%1 (%2%3%4)")
            .arg(what.isEmpty() ? row.description : what, kLeftToRightIsolate, shortcutKeysText(row), kPopIsolate);
    }
    return what;
}

} // namespace lumara
