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
        {ReaderCommand::search, {Qt::CTRL | Qt::Key_F}, {}, QStringLiteral("البحث")},
        {ReaderCommand::nextResult, {Qt::Key_F3}, {}, QStringLiteral("نتيجة البحث التالية")},
        {ReaderCommand::previousResult, {Qt::SHIFT | Qt::Key_F3}, {}, QStringLiteral("نتيجة البحث السابقة")},
        {ReaderCommand::back, {Qt::ALT | Qt::Key_Left}, {}, QStringLiteral("رجوع إلى الموضع السابق")},
        {ReaderCommand::forward, {Qt::ALT | Qt::Key_Right}, {}, QStringLiteral("تقدم إلى الموضع التالي")},
        {ReaderCommand::addBookmark, {Qt::CTRL | Qt::Key_D}, {}, QStringLiteral("إضافة علامة للآية أو الصفحة")},
        {ReaderCommand::setReadingPlace,
         {Qt::CTRL | Qt::SHIFT | Qt::Key_D},
         {},
         QStringLiteral("جعل هذا الموضع موضع القراءة")},
        {ReaderCommand::bookmarks, {Qt::CTRL | Qt::Key_B}, {}, QStringLiteral("العلامات")},
        {ReaderCommand::verseMenu, {Qt::Key_Menu, Qt::SHIFT | Qt::Key_F10}, {}, QStringLiteral("قائمة الآية")},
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

} // namespace lumara
