// The questions the board window and the edit menus ask about the selection, and the
// picture commands.
#include "board/ezItemStore.h"

#include "board/ItemClassTable.h"
#include "board/ItemTypeCodes.h"
#include "board/ezPaint.h"

namespace {
const int PictureType = 420;
// A fifth of 255, so five steps lead from 0 to 255.
const int AlphaStep = 51;

// Null for no item and for a type whose class has not joined, so callers need one test before they
// look at a hook.
const ItemClass *classOf(const ezPaint *item)
{
    return item ? ItemClassTable::joined(item->typeCode()) : nullptr;
}
}

bool ezItemStore::canDeleteSelection() const
{
    return m_selection && !m_selection->isLocked();
}

// A lock refuses copying as well as deletion, whatever the type.
bool ezItemStore::canCopySelection() const
{
    return m_selection && !m_selection->isLocked() && !isUncopyableType(m_selection->typeCode());
}

bool ezItemStore::canRaiseSelection() const
{
    return canCopySelection();
}

bool ezItemStore::hasUnlockedSelection() const
{
    return canDeleteSelection();
}

// Locked items count too, unlike in most questions here; only a multiple selection is refused.
bool ezItemStore::hasSingleSelection() const
{
    return m_selection && m_selection->typeCode() != MultiType;
}

bool ezItemStore::selectionIsPlainItem() const
{
    if (!m_selection || m_selection->isLocked())
        return false;
    const int type = m_selection->typeCode();
    return type != GroupType && type != MultiType && type != 429;
}

bool ezItemStore::selectionIsRichText() const
{
    return hasUnlockedSelection() && m_selection->typeCode() == 432;
}

bool ezItemStore::selectionIsTextBox() const
{
    return hasUnlockedSelection() && m_selection->typeCode() == 405;
}

bool ezItemStore::selectionIsText() const
{
    return selectionIsRichText() || selectionIsTextBox();
}

bool ezItemStore::selectionIsImage() const
{
    return hasUnlockedSelection() && m_selection->typeCode() == PictureType;
}

bool ezItemStore::selectionIsOffice() const
{
    return hasUnlockedSelection() && m_selection->typeCode() == 434;
}

// Together with selectionIsLocalMedia this splits the types 421 and 422: an unlocked item of
// either type answers true to exactly one of the two.
bool ezItemStore::selectionIsWebLink() const
{
    if (!hasUnlockedSelection())
        return false;
    const int type = m_selection->typeCode();
    return (type == 421 || type == 422) && isWebAddress(itemContentString(m_selection));
}

bool ezItemStore::selectionIsLocalMedia() const
{
    if (!hasUnlockedSelection())
        return false;
    const int type = m_selection->typeCode();
    return (type == 421 || type == 422) && !isWebAddress(itemContentString(m_selection));
}

// Answers 1 for a multiple selection, 2 for an unlocked group and 0 for everything else. The lock
// is looked at for groups only.
int ezItemStore::selectionGroupKind() const
{
    if (!m_selection)
        return 0;
    if (m_selection->typeCode() == MultiType)
        return 1;
    return m_selection->typeCode() == GroupType && !m_selection->isLocked() ? 2 : 0;
}

int ezItemStore::selectionResizeKind() const
{
    return resizeKindOf(m_selection, m_cornerResize);
}

// Answers 1 when the marks are shown, 2 when they are hidden, and -1 when the question does not
// apply: nothing unlocked selected, another type, or a class without the hook.
int ezItemStore::selectionCentreMarkKind() const
{
    if (!hasUnlockedSelection())
        return -1;
    const int type = m_selection->typeCode();
    const ItemClass *c = classOf(m_selection);
    if ((type != 407 && type != 408) || !c || !c->axisMarksShown)
        return -1;
    return c->axisMarksShown(*m_selection) ? 1 : 2;
}

// Tells which end of the range is reached: 1 at alpha 0, 2 at alpha 255, 0 in between, and -1 when
// no unlocked picture is selected or its alpha cannot be read.
int ezItemStore::selectionAlphaState() const
{
    if (!selectionIsImage())
        return -1;
    const ItemClass *c = classOf(m_selection);
    if (!c || !c->pictureAlpha)
        return -1;
    const int alpha = c->pictureAlpha(*m_selection);
    return alpha == 0 ? 1 : alpha == 255 ? 2 : 0;
}

void ezItemStore::stepPictureAlpha(bool up)
{
    if (!m_selection || m_selection->typeCode() != PictureType)
        return;
    const ItemClass *c = classOf(m_selection);
    if (!c || !c->pictureAlpha || !c->setPictureAlpha)
        return;
    const int alpha = c->pictureAlpha(*m_selection);
    // The result is held within 0 to 255: up from 230 gives 281, cut to 255, and down from 30
    // gives -21, raised to 0. At either end the setter is not called at all.
    if (up && alpha != 255)
        c->setPictureAlpha(*m_selection, qMin(255, alpha + AlphaStep));
    else if (!up && alpha != 0)
        c->setPictureAlpha(*m_selection, qMax(0, alpha - AlphaStep));
}

// False covers a selection that is no unlocked picture, a class without the hook and a save that
// failed; the caller cannot tell them apart.
bool ezItemStore::saveSelectedPicture(const QString &path) const
{
    if (!selectionIsImage())
        return false;
    const ItemClass *c = classOf(m_selection);
    return c && c->savePicture && c->savePicture(*m_selection, path);
}

bool isUncopyableType(int type)
{
    return type == 421 || type == 422 || type == 428 || type == 429 || type == 434;
}

// Locked items answer 0 before the type matters. Pointer events reach the resize handle only for
// the answer 1, so a resizable group reacts in edge mode (1) but not in corner mode (2).
int resizeKindOf(const ezPaint *item, bool cornerResize)
{
    if (!item || item->isLocked())
        return 0;
    const int type = item->typeCode();
    if ((type >= 400 && type <= 405) || type == 421 || type == 422 || type == 428 || type == 429
        || type == 434)
        return 0;
    if (type != GroupType)
        return 1;
    // A group whose class cannot say whether it is resizable counts as not resizable.
    const ItemClass *c = classOf(item);
    if (!c || !c->groupResizable || !c->groupResizable(*item))
        return 0;
    return cornerResize ? 2 : 1;
}

bool isWebAddress(const QString &text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

// A class without the contentText hook gives an empty string, the same as an item without text.
QString itemContentString(const ezPaint *item)
{
    const ItemClass *c = classOf(item);
    return c && c->contentText ? c->contentText(*item) : QString();
}
