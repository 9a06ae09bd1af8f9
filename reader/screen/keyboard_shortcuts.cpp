/*
 * Holds the reader's shortcuts as one table and turns its rows into text for people. The table is
 * built anew on each call, so its descriptions come from the translation installed at that moment.
 * The tooltip helper finds a command's row in it and has the keys helper write out that row's keys
 * or gesture.
 */
#include "reader/screen/keyboard_shortcuts.h"

#include <QCoreApplication>
#include <QStringList>

namespace lumara {

namespace {
// Gives the free functions here a tr(). The struct's name is the context under which the
// translations are looked up, so renaming it would leave the English texts unfound until the
// translation files follow.
struct KeyboardShortcuts {
    Q_DECLARE_TR_FUNCTIONS(KeyboardShortcuts)
};
} // namespace

QList<ShortcutRow> keyboardShortcuts()
{
    // Each row gives the command, its keys, its gesture and its description. A command has a
    // single row, because shortcutToolTip stops at the first match; further keys go into the same
    // row. No key sequence stands in two rows, as Qt treats a sequence shared by two active
    // shortcuts as ambiguous. Left leads forward and Right back because the pages follow one
    // another from right to left.
    return {
        {ReaderCommand::nextPage, {Qt::Key_Left, Qt::Key_PageDown}, {}, KeyboardShortcuts::tr("الصفحة التالية")},
        {ReaderCommand::previousPage, {Qt::Key_Right, Qt::Key_PageUp}, {}, KeyboardShortcuts::tr("الصفحة السابقة")},
        {ReaderCommand::firstPage, {Qt::Key_Home}, {}, KeyboardShortcuts::tr("الصفحة الأولى")},
        {ReaderCommand::lastPage, {Qt::Key_End}, {}, KeyboardShortcuts::tr("الصفحة الأخيرة")},
        {ReaderCommand::playPause, {Qt::Key_Space}, {}, KeyboardShortcuts::tr("تشغيل التلاوة أو إيقافها مؤقتًا")},
        // Verses follow the pages' direction: Ctrl with the key of the next page.
        {ReaderCommand::nextVerse, {Qt::CTRL | Qt::Key_Left}, {}, KeyboardShortcuts::tr("الآية التالية")},
        {ReaderCommand::previousVerse, {Qt::CTRL | Qt::Key_Right}, {}, KeyboardShortcuts::tr("الآية السابقة")},
        {ReaderCommand::stopRecitation, {Qt::Key_S}, {}, KeyboardShortcuts::tr("إيقاف التلاوة")},
        {ReaderCommand::repeatCount, {Qt::Key_R}, {}, KeyboardShortcuts::tr("عدد مرات تكرار الآية (١ إلى ٧)")},
        {ReaderCommand::goToPage, {Qt::CTRL | Qt::Key_G}, {}, KeyboardShortcuts::tr("الانتقال إلى صفحة")},
        {ReaderCommand::fitWidth, {Qt::Key_W}, {}, KeyboardShortcuts::tr("ملء العرض")},
        {ReaderCommand::fitPage, {Qt::Key_P}, {}, KeyboardShortcuts::tr("الصفحة كاملة")},
        {ReaderCommand::zoomIn,
         {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
         {},
         KeyboardShortcuts::tr("تكبير")},
        {ReaderCommand::zoomOut, {Qt::CTRL | Qt::Key_Minus}, {}, KeyboardShortcuts::tr("تصغير")},
        {ReaderCommand::zoomReset, {Qt::CTRL | Qt::Key_0}, {}, KeyboardShortcuts::tr("إلغاء التكبير")},
        {ReaderCommand::wheelZoom,
         {},
         KeyboardShortcuts::tr("Ctrl + عجلة الفأرة"),
         KeyboardShortcuts::tr("تكبير أو تصغير")},
        {ReaderCommand::nightColours, {Qt::CTRL | Qt::Key_N}, {}, KeyboardShortcuts::tr("ألوان الليل")},
        {ReaderCommand::fullScreen, {Qt::Key_F11}, {}, KeyboardShortcuts::tr("ملء الشاشة أو الخروج منه")},
        {ReaderCommand::help, {Qt::Key_F1, Qt::Key_Question}, {}, KeyboardShortcuts::tr("عرض هذه المساعدة أو إخفاؤها")},
        {ReaderCommand::close,
         {Qt::Key_Escape},
         {},
         KeyboardShortcuts::tr("إغلاق المساعدة أو نافذة الانتقال، أو الخروج من ملء الشاشة")},
        {ReaderCommand::quit, {Qt::CTRL | Qt::Key_Q}, {}, KeyboardShortcuts::tr("إنهاء البرنامج")},
        {ReaderCommand::search, {Qt::CTRL | Qt::Key_F}, {}, KeyboardShortcuts::tr("البحث")},
        {ReaderCommand::nextResult, {Qt::Key_F3}, {}, KeyboardShortcuts::tr("نتيجة البحث التالية")},
        {ReaderCommand::previousResult, {Qt::SHIFT | Qt::Key_F3}, {}, KeyboardShortcuts::tr("نتيجة البحث السابقة")},
        {ReaderCommand::back, {Qt::ALT | Qt::Key_Left}, {}, KeyboardShortcuts::tr("رجوع إلى الموضع السابق")},
        {ReaderCommand::forward, {Qt::ALT | Qt::Key_Right}, {}, KeyboardShortcuts::tr("تقدم إلى الموضع التالي")},
        {ReaderCommand::addBookmark, {Qt::CTRL | Qt::Key_D}, {}, KeyboardShortcuts::tr("إضافة علامة للآية أو الصفحة")},
        {ReaderCommand::setReadingPlace,
         {Qt::CTRL | Qt::SHIFT | Qt::Key_D},
         {},
         KeyboardShortcuts::tr("جعل هذا الموضع موضع القراءة")},
        {ReaderCommand::bookmarks, {Qt::CTRL | Qt::Key_B}, {}, KeyboardShortcuts::tr("العلامات")},
        {ReaderCommand::verseMenu, {Qt::Key_Menu, Qt::SHIFT | Qt::Key_F10}, {}, KeyboardShortcuts::tr("قائمة الآية")},
    };
}

QString shortcutKeysText(const ShortcutRow &row)
{
    // Only a row reached without keys, such as wheelZoom, takes this way out.
    if (row.keys.isEmpty())
        return row.gesture;
    QStringList texts;
    // NativeText writes the keys as the platform shows them. With plain Ctrl names the zoomIn row
    // becomes "Ctrl++ / Ctrl+=".
    for (const QKeySequence &keys : row.keys)
        texts.append(keys.toString(QKeySequence::NativeText));
    return texts.join(QStringLiteral(" / "));
}

QString shortcutToolTip(ReaderCommand command, const QString &what)
{
    // The loop keeps the temporary list alive, so the row may be used until the return, which
    // builds a string of its own.
    for (const ShortcutRow &row : keyboardShortcuts()) {
        if (row.command != command)
            continue;
        // The keys read left to right inside the right-to-left sentence.
        constexpr QChar kLeftToRightIsolate(0x2066);
        // Ends the isolate before the closing bracket, so that the bracket takes the direction of
        // the sentence and not that of the keys.
        constexpr QChar kPopIsolate(0x2069);
        // The arguments are put in together in one pass, so a percent sign followed by a digit
        // inside the description or the keys is not taken for a place to fill.
        return QStringLiteral("%1 (%2%3%4)")
            .arg(what.isEmpty() ? row.description : what, kLeftToRightIsolate, shortcutKeysText(row), kPopIsolate);
    }
    // Reached only by a command without a row; the text is then returned without keys, and is
    // empty when none was given.
    return what;
}

} // namespace lumara
