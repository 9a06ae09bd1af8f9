/*
 * Builds the row of buttons and the three menus, and passes presses and choices on as the bar's
 * own signals. The menus are filled once, in the constructor, from the reading, chapter and part
 * tables. No state changes here on a press: the owner acts on the signal and calls showViewFit
 * when the fit has changed.
 */
#include "reader/screen/top_bar.h"

#include "reader/screen/bar_button.h"
#include "reader/screen/keyboard_shortcuts.h"
#include "reader/screen/place_line.h"
#include "reader/screen/interface_language.h"
#include "reader/screen/popup_menu.h"
#include "reader/screen/screen_colors.h"
#include "reader/state/mushaf_tables.h"

#include <QBoxLayout>

namespace lumara {

namespace {

// A free function has no tr of its own; TopBar::tr keeps the text in the bar's translation
// context.
QString pageDetail(int page)
{
    return TopBar::tr("ص %1").arg(interfaceNumber(page));
}

QList<MenuEntry> readingEntries()
{
    QList<MenuEntry> entries;
    for (const ReadingRow &row : readingTable())
        entries.append({row.label.toString(), 0, {}});
    return entries;
}

// Chapters by number, with the page each opens on.
QList<MenuEntry> chapterEntries()
{
    QList<MenuEntry> entries;
    // Raised before use, so the first row gets 1. The numbers are right as long as the table stays
    // in chapter order.
    int number = 0;
    for (const ChapterRow &row : chapterTable())
        entries.append({row.name.toString(), ++number, pageDetail(row.startPage)});
    return entries;
}

// Parts by number, with the page each begins on.
QList<MenuEntry> partEntries()
{
    QList<MenuEntry> entries;
    // Counted in the same way, so this table must stay in the order of the parts.
    int number = 0;
    for (const PartRow &row : partTable())
        entries.append({row.name.toString(), ++number, pageDetail(row.startPage)});
    return entries;
}

// InstantPopup opens the menu on the press itself, which is why these buttons have no clicked
// connection below. The button does not own the menu; the bar does, as its parent.
void attachMenu(BarButton *button, PopupMenu *menu)
{
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

} // namespace

TopBar::TopBar(QWidget *parent)
    : Bar(parent), _nightMode(new BarButton(Glyph::crescentMoon, topBarGlyphColor(),
                                            shortcutToolTip(ReaderCommand::nightColours), this)),
      _reading(new BarButton(Glyph::openBook, topBarGlyphColor(), tr("القراءات"), this)),
      _goToPage(new BarButton(Glyph::numberEntry, topBarGlyphColor(), shortcutToolTip(ReaderCommand::goToPage), this)),
      _chapter(new BarButton(Glyph::list, topBarGlyphColor(), tr("السورة"), this)),
      _part(new BarButton(Glyph::layers, topBarGlyphColor(), tr("الجزء"), this)),
      _viewFit(new BarButton(Glyph::fitPage, topBarGlyphColor(), QString(), this)), _placeLine(new PlaceLine(this)),
      _readingMenu(new PopupMenu(readingEntries(), this)), _chapterMenu(new PopupMenu(chapterEntries(), this)),
      _partMenu(new PopupMenu(partEntries(), this))
{
    _chapterMenu->setFilterable(tr("اكتب اسم السورة أو رقمها"));
    _partMenu->setFilterable(tr("اكتب رقم الجزء أو اسمه"));
    attachMenu(_reading, _readingMenu);
    attachMenu(_chapter, _chapterMenu);
    attachMenu(_part, _partMenu);

    // The five actions are placed first, so that the two insertions below, at 0 and 1, come ahead
    // of them.
    layOutRow({_nightMode, _reading, _goToPage, _chapter, _part}, RowPlacement::trailing);
    // Before the stretch: at the leading end, apart from the navigation actions.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, _viewFit);
    // The place takes the room between, before the stretch.
    static_cast<QBoxLayout *>(layout())->insertWidget(1, _placeLine, 1);
    _placeLine->setColor(topBarGlyphColor());
    // The button was made with an empty tool tip; this call gives it its text and a glyph that
    // agrees with it.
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
    // With ViewFit::page in use the button gets the fitWidth glyph and that command's tool tip;
    // with ViewFit::width it gets the fitPage pair.
    const bool whole = fit == ViewFit::page;
    _viewFit->setGlyph(whole ? Glyph::fitWidth : Glyph::fitPage);
    _viewFit->setToolTip(shortcutToolTip(whole ? ReaderCommand::fitWidth : ReaderCommand::fitPage));
}

} // namespace lumara
