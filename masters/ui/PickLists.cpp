/*
 * Reads a pick list into plain text cells. The client column and the client cell hang on the same
 * flag, so each row has as many cells as there are columns.
 */
#include "masters/ui/PickLists.h"

#include "masters/LookupKinds.h"

PickList readPickList(Database& db, LookupList list) {
    const LookupKind& kind = lookupKind(lookupNumber(list));
    PickList pick{kind.caption, {kind.keyCaption, kind.nameCaption}, {}};
    if (kind.showsClient)
        pick.columns << QStringLiteral("Client");
    for (const LookupRow& row : lookupRows(db, kind)) {
        QStringList cells{row.key, row.name};
        if (kind.showsClient)
            cells << row.client;
        pick.rows.push_back(std::move(cells));
    }
    return pick;
}
