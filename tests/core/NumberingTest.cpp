#include "DataDirFixture.h"

#include "data/DbError.h"
#include "data/Numbering.h"
#include "data/Transaction.h"

#include <type_traits>

namespace {

class NumberingTest : public DataDirFixture {
  protected:
    void configure(const QString& key, const QString& prefix, const QString& suffix, qint64 next,
                   qint64 pad) {
        db().execute(QStringLiteral("UPDATE prefer SET %1prefix=:prefix, %1suffix=:suffix, "
                                    "%1nextno=:next, %1lpad=:pad")
                         .arg(key),
                     {{":prefix", prefix}, {":suffix", suffix}, {":next", next}, {":pad", pad}});
    }

    qint64 counter(const QString& key) {
        return integer(QStringLiteral("SELECT %1nextno FROM prefer").arg(key));
    }
};

TEST_F(NumberingTest, BuildsTheNumberAndAdvancesTheCounter) {
    struct Case {
        DocumentKind kind;
        const char* key;
        const char* prefix;
        const char* suffix;
        qint64 next;
        qint64 pad;
        const char* number;
        qint64 counterAfter;
    };
    const std::vector<Case> cases = {
        {DocumentKind::Bill, "bill", "BL", "", 1, 5, "BL00001", 2},
        {DocumentKind::Receipt, "rct", "RT", "/24", 0, 3, "RT001/24", 2},
        {DocumentKind::CreditNote, "cn", "CN", "", 123, 2, "CN123", 124},
        {DocumentKind::DebitNote, "dn", "  DN ", " /X ", 7, 0, "DN7 /X ", 8},
        {DocumentKind::Bill, "bill", "", "", -4, -1, "1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString key = QString::fromLatin1(c.key);
        configure(key, QString::fromLatin1(c.prefix), QString::fromLatin1(c.suffix), c.next, c.pad);
        EXPECT_EQ(nextDocumentNumber(db(), c.kind).toStdString(), c.number);
        EXPECT_EQ(counter(key), c.counterAfter);
    }
}

TEST_F(NumberingTest, EachKeyCountsOnItsOwn) {
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Bill).toStdString(), "BL00001");
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Bill).toStdString(), "BL00002");
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::DebitNote).toStdString(), "DN00001");
    EXPECT_EQ(counter("bill"), 3);
    EXPECT_EQ(counter("rct"), 1);
    EXPECT_EQ(counter("cn"), 1);
    EXPECT_EQ(counter("ac"), 1);
}

// A kind is an enum, so a misspelt or pasted key cannot reach the counters.
static_assert(!std::is_invocable_v<decltype(&nextDocumentNumber), Database&, QString>);
static_assert(!std::is_invocable_v<decltype(&nextDocumentNumber), Database&, const char*>);

TEST_F(NumberingTest, AnUnsavedDocumentGivesItsNumberBack) {
    {
        Transaction save(db());
        EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RT00001");
        EXPECT_EQ(counter("rct"), 2);
    }
    EXPECT_EQ(counter("rct"), 1);
    {
        Transaction save(db());
        EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RT00001");
        save.commit();
    }
    EXPECT_EQ(counter("rct"), 2);
    EXPECT_EQ(nextDocumentNumber(db(), DocumentKind::Receipt).toStdString(), "RT00002");
}

}  // namespace
