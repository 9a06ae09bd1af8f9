#include "reader/screen/top_bar.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/screen_colors.h"
#include "reader/state/mushaf_tables.h"


namespace lumara {

namespace {

template<typename Row, typename Name>
QStringList namesOf(std::span<const Row> table, Name name)
{
    QStringList names;
    for (const Row &row : table)
        names.append(name(row).toString());
    return names;
}

void attachMenu(BarButton *button, PopupMenu *menu)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

} // namespace

TopBar::TopBar(QWidget *parent)
    : Bar(parent),
      nightMode_(new BarButton(Glyph::crescentMoon, topBarGlyphColor(), QString(), this)),
      reading_(new BarButton(Glyph::openBook, topBarGlyphColor(), QStringLiteral("القراءات"), this)),
      goToPage_(new BarButton(Glyph::numberEntry, topBarGlyphColor(), QString(), this)),
      chapter_(new BarButton(Glyph::list, topBarGlyphColor(), QStringLiteral("السورة"), this)),
      part_(new BarButton(Glyph::layers, topBarGlyphColor(), QStringLiteral("الجزء"), this)),
      readingMenu_(new PopupMenu(namesOf(readingTable(), [](const ReadingRow &r) { return r.label; }), this)),
      chapterMenu_(new PopupMenu(namesOf(chapterTable(), [](const ChapterRow &r) { return r.name; }), this)),
      partMenu_(new PopupMenu(namesOf(partTable(), [](const PartRow &r) { return r.name; }), this))
{
    attachMenu(reading_, readingMenu_);
    attachMenu(chapter_, chapterMenu_);
    attachMenu(part_, partMenu_);

    layOutRow({nightMode_, reading_, goToPage_, chapter_, part_}, RowPlacement::trailing);

    connect(nightMode_, &QToolButton::clicked, this, &TopBar::nightModePressed);
    connect(goToPage_, &QToolButton::clicked, this, &TopBar::goToPagePressed);
    connect(readingMenu_, &PopupMenu::chosen, this, &TopBar::readingChosen);
    connect(chapterMenu_, &PopupMenu::chosen, this, &TopBar::chapterChosen);
    connect(partMenu_, &PopupMenu::chosen, this, &TopBar::partChosen);
}

} // namespace lumara
