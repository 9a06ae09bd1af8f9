#include "reader/screen/top_bar.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/screen_colors.h"
#include "reader/state/mushaf_tables.h"

#include <QBoxLayout>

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
    : Bar(parent), _nightMode(new BarButton(Glyph::crescentMoon, topBarGlyphColor(), QString(), this)),
      _reading(new BarButton(Glyph::openBook, topBarGlyphColor(), QStringLiteral("القراءات"), this)),
      _goToPage(new BarButton(Glyph::numberEntry, topBarGlyphColor(), QString(), this)),
      _chapter(new BarButton(Glyph::list, topBarGlyphColor(), QStringLiteral("السورة"), this)),
      _part(new BarButton(Glyph::layers, topBarGlyphColor(), QStringLiteral("الجزء"), this)),
      _viewFit(new BarButton(Glyph::fitPage, topBarGlyphColor(), QString(), this)),
      _readingMenu(new PopupMenu(namesOf(readingTable(), [](const ReadingRow &r) { return r.label; }), this)),
      _chapterMenu(new PopupMenu(namesOf(chapterTable(), [](const ChapterRow &r) { return r.name; }), this)),
      _partMenu(new PopupMenu(namesOf(partTable(), [](const PartRow &r) { return r.name; }), this))
{
    attachMenu(_reading, _readingMenu);
    attachMenu(_chapter, _chapterMenu);
    attachMenu(_part, _partMenu);

    layOutRow({_nightMode, _reading, _goToPage, _chapter, _part}, RowPlacement::trailing);
    // Before the stretch: at the leading end, apart from the navigation actions.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, _viewFit);
    showViewFit(ViewFit::width);

    connect(_nightMode, &QToolButton::clicked, this, &TopBar::nightModePressed);
    connect(_goToPage, &QToolButton::clicked, this, &TopBar::goToPagePressed);
    connect(_viewFit, &QToolButton::clicked, this, &TopBar::viewFitPressed);
    connect(_readingMenu, &PopupMenu::chosen, this, &TopBar::readingChosen);
    connect(_chapterMenu, &PopupMenu::chosen, this, &TopBar::chapterChosen);
    connect(_partMenu, &PopupMenu::chosen, this, &TopBar::partChosen);
}

void TopBar::showViewFit(ViewFit fit)
{
    const bool whole = fit == ViewFit::page;
    _viewFit->setGlyph(whole ? Glyph::fitWidth : Glyph::fitPage);
    _viewFit->setToolTip(whole ? QStringLiteral("ملء العرض") : QStringLiteral("الصفحة كاملة"));
}

} // namespace lumara
