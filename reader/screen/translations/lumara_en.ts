<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ar">
<context>
    <name>KeyboardShortcuts</name>
    <message>
        <source>الآية التالية</source>
        <translation>Next verse</translation>
    </message>
    <message>
        <source>الآية السابقة</source>
        <translation>Previous verse</translation>
    </message>
    <message>
        <source>إيقاف التلاوة</source>
        <translation>Stop the recitation</translation>
    </message>
    <message>
        <source>عدد مرات تكرار الآية (١ إلى ٧)</source>
        <translation>Times each verse is repeated (1 to 7)</translation>
    </message>
    <message>
        <source>البحث</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>نتيجة البحث التالية</source>
        <translation>Next search result</translation>
    </message>
    <message>
        <source>نتيجة البحث السابقة</source>
        <translation>Previous search result</translation>
    </message>
    <message>
        <source>رجوع إلى الموضع السابق</source>
        <translation>Back to the previous place</translation>
    </message>
    <message>
        <source>تقدم إلى الموضع التالي</source>
        <translation>Forward to the next place</translation>
    </message>
    <message>
        <source>إضافة علامة للآية أو الصفحة</source>
        <translation>Bookmark the verse or the page</translation>
    </message>
    <message>
        <source>جعل هذا الموضع موضع القراءة</source>
        <translation>Make this the reading place</translation>
    </message>
    <message>
        <source>العلامات</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>قائمة الآية</source>
        <translation>Verse menu</translation>
    </message>
    <message>
        <source>الصفحة التالية</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>الصفحة السابقة</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>الصفحة الأولى</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>الصفحة الأخيرة</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>تشغيل التلاوة أو إيقافها مؤقتًا</source>
        <translation>Play or pause the recitation</translation>
    </message>
    <message>
        <source>الانتقال إلى صفحة</source>
        <translation>Go to a page</translation>
    </message>
    <message>
        <source>ملء العرض</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>الصفحة كاملة</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>تكبير</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>تصغير</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>إلغاء التكبير</source>
        <translation>Reset zoom</translation>
    </message>
    <message>
        <source>Ctrl + عجلة الفأرة</source>
        <translation>Ctrl + mouse wheel</translation>
    </message>
    <message>
        <source>تكبير أو تصغير</source>
        <translation>Zoom in or out</translation>
    </message>
    <message>
        <source>ألوان الليل</source>
        <translation>Night colours</translation>
    </message>
    <message>
        <source>ملء الشاشة أو الخروج منه</source>
        <translation>Full screen on or off</translation>
    </message>
    <message>
        <source>عرض هذه المساعدة أو إخفاؤها</source>
        <translation>Show or hide this help</translation>
    </message>
    <message>
        <source>إغلاق المساعدة أو نافذة الانتقال، أو الخروج من ملء الشاشة</source>
        <translation>Close help or go-to, leave full screen</translation>
    </message>
    <message>
        <source>إنهاء البرنامج</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>تلاوة أبطأ</source>
        <translation>Slower recitation</translation>
    </message>
    <message>
        <source>تلاوة أسرع</source>
        <translation>Faster recitation</translation>
    </message>
    <message>
        <source>سرعة التلاوة المسجلة</source>
        <translation>Recitation at its recorded speed</translation>
    </message>
    <message>
        <source>إخفاء كلمات الصفحة للاختبار أو إظهارها</source>
        <translation>Hide the page&apos;s words to test yourself, or show them</translation>
    </message>
    <message>
        <source>إظهار الكلمة التالية</source>
        <translation>Reveal the next word</translation>
    </message>
    <message>
        <source>إظهار الآية التالية</source>
        <translation>Reveal the next verse</translation>
    </message>
    <message>
        <source>إخفاء آخر ما ظهر</source>
        <translation>Hide again what was revealed last</translation>
    </message>
    <message>
        <source>إظهار كل آية عند تلاوتها أو إبقاؤها مخفية</source>
        <translation>Reveal each verse as it is recited, or keep it hidden</translation>
    </message>
</context>
<context>
    <name>NowPlaying</name>
    <message>
        <source>%1، الآية %2</source>
        <translation>%1, verse %2</translation>
    </message>
    <message>
        <source>سورة %1</source>
        <translation>Chapter %1</translation>
    </message>
</context>
<context>
    <name>PlainMessage</name>
    <message>
        <source>تعذّر الاتصال بخادم التلاوة. تحقق من اتصالك بالإنترنت ثم أعد المحاولة.</source>
        <translation>Could not reach the recitation server. Check your internet connection and try again.</translation>
    </message>
    <message>
        <source>الاتصال بخادم التلاوة بطيء أو متقطع فتوقفت التلاوة. تحقق من اتصالك بالإنترنت ثم أعد المحاولة.</source>
        <translation>The connection to the recitation server is slow or keeps dropping, so the recitation stopped. Check your internet connection and try again.</translation>
    </message>
    <message>
        <source>خادم التلاوة لا يستجيب كما ينبغي الآن. أعد المحاولة بعد قليل.</source>
        <translation>The recitation server is not responding properly right now. Try again in a little while.</translation>
    </message>
    <message>
        <source>تلاوة هذه الآية غير موجودة على الخادم. جرّب قارئًا آخر.</source>
        <translation>The server has no recitation of this verse. Try another reciter.</translation>
    </message>
    <message>
        <source>تعذّر التحقق من هوية خادم التلاوة فلم يُتصل به. تحقق من تاريخ الجهاز ووقته ومن الشبكة التي تتصل بها.</source>
        <translation>The recitation server&apos;s identity could not be verified, so it was not contacted. Check this computer&apos;s date and time and the network you are on.</translation>
    </message>
    <message>
        <source>تعذّر تشغيل ملف التلاوة لهذه الآية. أعد المحاولة أو جرّب قارئًا آخر.</source>
        <translation>The recitation of this verse could not be played. Try again or choose another reciter.</translation>
    </message>
    <message>
        <source>تعذّر فتح جهاز الصوت. تحقق من إعدادات الصوت في جهازك.</source>
        <translation>The sound device could not be opened. Check your computer&apos;s sound settings.</translation>
    </message>
    <message>
        <source>مشغّل الصوت غير متاح فلا يمكن الاستماع إلى التلاوة. أعد تثبيت البرنامج.</source>
        <translation>The audio player is not available, so the recitation cannot be heard. Reinstall the program.</translation>
    </message>
    <message>
        <source>بعض ملفات المصحف المثبّتة غير موجودة. أعد تثبيت البرنامج أو أعد تشغيل الإعداد.</source>
        <translation>Some of the installed mushaf files are missing. Reinstall the program or run the set-up again.</translation>
    </message>
    <message>
        <source>بعض ملفات المصحف المثبّتة تالفة. أعد تثبيت البرنامج أو أعد تشغيل الإعداد.</source>
        <translation>Some of the installed mushaf files are damaged. Reinstall the program or run the set-up again.</translation>
    </message>
    <message>
        <source>تعذّر حفظ الصفحة التي وصلت إليها. تحقق من المساحة الخالية على القرص ومن ملف الإعدادات.</source>
        <translation>The page you reached could not be saved. Check the free space on the disk and the preferences file.</translation>
    </message>
    <message>
        <source>ملف الإعدادات أكبر مما ينبغي بكثير فنُقل جانبًا وبدأت الإعدادات من جديد.</source>
        <translation>The preferences file was far larger than it should be, so it was moved aside and the preferences start afresh.</translation>
    </message>
    <message>
        <source>حدث خطأ غير متوقع. إن تكرر فأعد تشغيل البرنامج.</source>
        <translation>Something unexpected went wrong. If it happens again, restart the program.</translation>
    </message>
    <message>
        <source>تم تجاهل عنوان خادم التلاوة «%1» لأنه ليس عنوان https صالحًا ينتهي بـ «/». يُستخدم %2 بدلاً منه.</source>
        <translation>The recitation server address “%1” was ignored because it is not a valid https address ending in “/”. %2 is used instead.</translation>
    </message>
</context>
<context>
    <name>lumara::GoToPageDialog</name>
    <message>
        <source>اذهب</source>
        <translation>Go</translation>
    </message>
</context>
<context>
    <name>lumara::HelpOverlay</name>
    <message>
        <source>اختصارات لوحة المفاتيح</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>للإغلاق: Esc أو F1 أو نقرة</source>
        <translation>To close: Esc, F1 or a click</translation>
    </message>
</context>
<context>
    <name>lumara::HideAndTest</name>
    <message>
        <source>لا يمكن إخفاء الكلمات: فهرس كلمات الصفحات غير متاح.</source>
        <translation>The words cannot be hidden: the index of the pages&apos; words is not available.</translation>
    </message>
    <message>
        <source>تظهر كل آية عند تلاوتها.</source>
        <translation>Each verse is revealed as it is recited.</translation>
    </message>
    <message>
        <source>تبقى الآيات مخفية في أثناء التلاوة.</source>
        <translation>The verses stay hidden during the recitation.</translation>
    </message>
</context>
<context>
    <name>lumara::MessageBanner</name>
    <message>
        <source>التفاصيل</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>إغلاق</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>lumara::PageItem</name>
    <message>
        <source>تعذّر عرض هذه الصفحة: ملف صورتها غير موجود.</source>
        <translation>This page cannot be shown: its image file is missing.</translation>
    </message>
    <message>
        <source>تعذّر عرض هذه الصفحة: ملف صورتها تالف.</source>
        <translation>This page cannot be shown: its image file is damaged.</translation>
    </message>
</context>
<context>
    <name>lumara::PageNumberField</name>
    <message>
        <source>الصفحة</source>
        <translation>Page</translation>
    </message>
</context>
<context>
    <name>lumara::PlayerBar</name>
    <message>
        <source>القارئ</source>
        <translation>Reciter</translation>
    </message>
    <message>
        <source>اكتب اسم القارئ</source>
        <translation>Type a reciter&apos;s name</translation>
    </message>
</context>
<context>
    <name>lumara::PopupMenu</name>
    <message>
        <source>%1 — لا نتائج</source>
        <translation>%1 — no results</translation>
    </message>
</context>
<context>
    <name>lumara::TopBar</name>
    <message>
        <source>ص %1</source>
        <translation>p. %1</translation>
    </message>
    <message>
        <source>القراءات</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>السورة</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>الجزء</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>اكتب اسم السورة أو رقمها</source>
        <translation>Type a chapter&apos;s name or number</translation>
    </message>
    <message>
        <source>ملء العرض</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>الصفحة كاملة</source>
        <translation>Whole page</translation>
    </message>
    <message>
        <source>اكتب رقم الجزء أو اسمه</source>
        <translation>Type a part&apos;s number or name</translation>
    </message>
</context>
<context>
    <name>lumara::DownloadPanel</name>
    <message>
        <source>إلغاء</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>إغلاق</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>التنزيلات</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>الوقت الباقي</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>السرعة</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>الحجم</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>الآيات</source>
        <translation>Verses</translation>
    </message>
    <message>
        <source>لا تنزيلات</source>
        <translation>No downloads</translation>
    </message>
    <message>
        <source>المجموع</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>استئناف</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>إيقاف مؤقت</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>lumara::OfflineRecitations</name>
    <message>
        <source>تنزيل</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>سورة</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>اكتب اسم السورة أو رقمها</source>
        <translation>Type a chapter's name or number</translation>
    </message>
    <message>
        <source>جزء</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>التلاوة كاملة</source>
        <translation>The whole recitation</translation>
    </message>
    <message>
        <source>التنزيلات</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>حذف ملفات هذا القارئ</source>
        <translation>Remove this reciter's files</translation>
    </message>
    <message>
        <source>سورة %1</source>
        <translation>Chapter %1</translation>
    </message>
    <message>
        <source>توقف التنزيل.</source>
        <translation>The download stopped.</translation>
    </message>
    <message>
        <source>لم يبدأ التنزيل.</source>
        <translation>The download did not start.</translation>
    </message>
    <message>
        <source>تعذر حذف بعض ملفات القارئ.</source>
        <translation>Some of the reciter's files could not be removed.</translation>
    </message>
    <message>
        <source>محفوظ كاملًا</source>
        <translation>Kept whole</translation>
    </message>
    <message>
        <source>محفوظ %1 آية</source>
        <translation>%1 verses kept</translation>
    </message>
</context>
<context>
    <name>lumara::SearchPanel</name>
    <message>
        <source>%1 %2 · ص %3 · %4</source>
        <translation>%1 %2 · p. %3 · %4</translation>
    </message>
    <message>
        <source>ابحث بكلمات الآية أو برقمها (٢:٢٥٥، البقرة ٢٥٥)</source>
        <translation>Search by a verse's words or its number (2:255)</translation>
    </message>
    <message>
        <source>تعذّر فتح فهرس البحث لهذه الرواية.</source>
        <translation>The search index of this reading could not be opened.</translation>
    </message>
    <message>
        <source>جارٍ تحضير البحث…</source>
        <translation>Preparing the search…</translation>
    </message>
    <message>
        <source>لا نتائج</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>%1 نتيجة</source>
        <translation>%1 results</translation>
    </message>
</context>
<context>
    <name>lumara::BookmarksPanel</name>
    <message>
        <source>موضع القراءة</source>
        <translation>Reading place</translation>
    </message>
    <message>
        <source>%1
%2 · ص %3 · %4 · %5</source>
        <translation>%1
%2 · p. %3 · %4 · %5</translation>
    </message>
    <message>
        <source>ص %1</source>
        <translation>p. %1</translation>
    </message>
    <message>
        <source>%1
ص %2 · %3 · %4</source>
        <translation>%1
p. %2 · %3 · %4</translation>
    </message>
    <message>
        <source>العلامات</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>Enter فتح · F2 إعادة تسمية · Delete حذف · Esc إغلاق</source>
        <translation>Enter open · F2 rename · Delete remove · Esc close</translation>
    </message>
    <message>
        <source>بترتيب المصحف</source>
        <translation>In the book's order</translation>
    </message>
    <message>
        <source>بالتاريخ</source>
        <translation>By date</translation>
    </message>
</context>
<context>
    <name>lumara::SpeedButton</name>
    <message>
        <source>السرعة</source>
        <translation>Speed</translation>
    </message>
</context>
<context>
    <name>lumara::LibraryDatabase</name>
    <message>
        <source>تعذّر فتح ملف العلامات، فالقارئ يعمل الآن بلا علامات ولا سجل تنقل.</source>
        <translation>The bookmarks file could not be opened: the reader now works without bookmarks or a history of jumps.</translation>
    </message>
    <message>
        <source>تعذّر حفظ العلامات: لم يُحفظ آخر تغيير.</source>
        <translation>The bookmarks could not be saved: the last change was not kept.</translation>
    </message>
    <message>
        <source>كان ملف العلامات تالفًا، فنُقل جانبًا باسم %1 وبدأ ملف جديد.</source>
        <translation>The bookmarks file was damaged: it was moved aside as %1 and a new one was started.</translation>
    </message>
</context>
<context>
    <name>lumara::PlaceLine</name>
    <message>
        <source>الحزب %1، الربع %2</source>
        <translation>Hizb %1, quarter %2</translation>
    </message>
    <message>
        <source>الحزب %1، الثمن %2</source>
        <translation>Hizb %1, eighth %2</translation>
    </message>
    <message>
        <source>الجزء %1</source>
        <translation>Part %1</translation>
    </message>
    <message>
        <source>ج %1</source>
        <translation>Pt %1</translation>
    </message>
    <message>
        <source>ح %1 ر %2</source>
        <translation>H %1 Q %2</translation>
    </message>
    <message>
        <source>ح %1 ث %2</source>
        <translation>H %1 E %2</translation>
    </message>
    <message>
        <source>ص %1</source>
        <translation>p. %1</translation>
    </message>
</context>
<context>
    <name>lumara::ReaderPlaces</name>
    <message>
        <source>اسم العلامة</source>
        <translation>Bookmark name</translation>
    </message>
    <message>
        <source>الاسم:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>سورة %1، الآية %2</source>
        <translation>Chapter %1, verse %2</translation>
    </message>
    <message>
        <source>أُضيفت علامة: %1</source>
        <translation>Bookmark added: %1</translation>
    </message>
    <message>
        <source>موضع القراءة الآن: %1</source>
        <translation>The reading place is now %1</translation>
    </message>
    <message>
        <source>%1 · ص %2 — Lumara</source>
        <translation>%1 · p. %2 — Lumara</translation>
    </message>
</context>
<context>
    <name>lumara::ChapterField</name>
    <message>
        <source>اكتب اسم السورة أو رقمها</source>
        <translation>Type a chapter name or number</translation>
    </message>
</context>
<context>
    <name>lumara::RangeButton</name>
    <message>
        <source>المقطع والوقفات والتوقف</source>
        <translation>Range, pauses and stop point</translation>
    </message>
    <message>
        <source>مقطع</source>
        <translation>Range</translation>
    </message>
</context>
<context>
    <name>lumara::StudyDialog</name>
    <message>
        <source>بلا نهاية</source>
        <translation>without end</translation>
    </message>
    <message>
        <source>وقفة بعد كل دورة</source>
        <translation>Pause after each pass</translation>
    </message>
    <message>
        <source>تلاوة المقطع</source>
        <translation>Recite the range</translation>
    </message>
    <message>
        <source>حفظ</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>مسح المقطع</source>
        <translation>Clear the range</translation>
    </message>
    <message>
        <source>بلا وقفة</source>
        <translation>No pause</translation>
    </message>
    <message>
        <source>ثوانٍ</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>بطول الآية</source>
        <translation>As long as the verse</translation>
    </message>
    <message>
        <source>بطول الآية مرتين</source>
        <translation>Twice as long as the verse</translation>
    </message>
    <message>
        <source> ث</source>
        <translation> s</translation>
    </message>
    <message>
        <source>لا شيء</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>نهاية الصفحة</source>
        <translation>End of the page</translation>
    </message>
    <message>
        <source>نهاية السورة</source>
        <translation>End of the chapter</translation>
    </message>
    <message>
        <source>نهاية الجزء</source>
        <translation>End of the part</translation>
    </message>
    <message>
        <source>نهاية المقطع</source>
        <translation>End of the range</translation>
    </message>
    <message>
        <source>مؤقت النوم</source>
        <translation>Sleep timer</translation>
    </message>
    <message>
        <source> د</source>
        <translation> min</translation>
    </message>
    <message>
        <source>من</source>
        <translation>From</translation>
    </message>
    <message>
        <source>إلى</source>
        <translation>To</translation>
    </message>
    <message>
        <source>الدورات</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>بعد كل آية</source>
        <translation>After each verse</translation>
    </message>
    <message>
        <source>التوقف عند</source>
        <translation>Stop at</translation>
    </message>
</context>
<context>
    <name>lumara::VerseMenu</name>
    <message>
        <source>سورة %1، الآية %2</source>
        <translation>Chapter %1, verse %2</translation>
    </message>
    <message>
        <source>الصفحة %1</source>
        <translation>page %1</translation>
    </message>
    <message>
        <source>الجزء %1</source>
        <translation>part %1</translation>
    </message>
    <message>
        <source>فيها سجدة</source>
        <translation>with a prostration</translation>
    </message>
    <message>
        <source>التلاوة من هنا</source>
        <translation>Recite from here</translation>
    </message>
    <message>
        <source>نسخ الآية</source>
        <translation>Copy the verse</translation>
    </message>
    <message>
        <source>نسخ الآية بالرسم الإملائي</source>
        <translation>Copy in standard spelling</translation>
    </message>
    <message>
        <source>إضافة علامة</source>
        <translation>Add a bookmark</translation>
    </message>
    <message>
        <source>معلومات الآية</source>
        <translation>About the verse</translation>
    </message>
    <message>
        <source>بداية المقطع</source>
        <translation>start of range</translation>
    </message>
    <message>
        <source>نهاية المقطع</source>
        <translation>end of range</translation>
    </message>
</context>
</TS>
