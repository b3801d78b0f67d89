/*
 * Checks how an HTML document is cut into pieces that can each stand alone. Every piece repeats
 * the document's head and tail, so the tests strip these and compare only the content between
 * them. One test uses the smallest length, which shows each place where a cut is allowed; the
 * other uses a larger length to show how blocks are gathered.
 */
#include "reports/HtmlPieces.h"

#include <gtest/gtest.h>

namespace {

// The style rule holds a ">" of its own, so the end of a tag in the head cannot be found by
// looking for that character alone.
const QString kHead =
    QStringLiteral("<html><head><style>p > b { color: red }</style></head><body>");
const QString kTail = QStringLiteral("</body></html>");

// The pieces' own content, each without the head and tail around it.
std::vector<std::string> contents(const HtmlPieces& pieces) {
    std::vector<std::string> result;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces.piece(i);
        EXPECT_TRUE(piece.startsWith(kHead)) << piece.toStdString();
        EXPECT_TRUE(piece.endsWith(kTail)) << piece.toStdString();
        // Takes what lies between head and tail, by length, once both are known to be there.
        result.push_back(
            piece.mid(kHead.size(), piece.size() - kHead.size() - kTail.size()).toStdString());
    }
    return result;
}

TEST(HtmlPieces, CutsOnlyBetweenTopLevelBlocks) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"blocks",
         "<div>a</div><p>b</p><table><tr><td>c</td></tr></table>",
         {"<div>a</div>", "<p>b</p>", "<table><tr><td>c</td></tr></table>"}},
        {"nested blocks stay whole",
         "<div><div>a</div><p>b</p></div>\n<div>c</div>",
         {"<div><div>a</div><p>b</p></div>\n", "<div>c</div>"}},
        // Loose text and inline elements are one paragraph with what follows them.
        {"loose text",
         "<p>a</p>text<b>x</b><div>b</div><p>c</p>",
         {"<p>a</p>text<b>x</b><div>b</div>", "<p>c</p>"}},
        {"inline first", "<span>a</span><p>b</p><p>c</p>", {"<span>a</span><p>b</p>", "<p>c</p>"}},
        {"tags in comments and quotes",
         "<p title=\"a > <div>\">a</p><!-- <div> </p> --><p>b</p>",
         {"<p title=\"a > <div>\">a</p><!-- <div> </p> -->", "<p>b</p>"}},
        // An unclosed paragraph ends where the next block starts; a stray
        // closing tag opens nothing.
        {"unclosed paragraph",
         "<p>a<div>b</div></span><hr><p>c</p>",
         {"<p>a<div>b</div></span>", "<hr>", "<p>c</p>"}},
        {"unclosed element", "<div>a<p>b</p><p>c</p>", {"<div>a<p>b</p><p>c</p>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A length of 1 is reached by any single block, so the cutter must cut wherever it may and
        // a missing cut is a rule, not a matter of size.
        EXPECT_EQ(contents(HtmlPieces(kHead + QString::fromUtf8(c.body) + kTail, 1)), c.pieces);
    }
}

TEST(HtmlPieces, PiecesHoldTheLengthAskedForAndAWholeTemplateWithoutABodyIsOne) {
    QString body;
    // The numbers are padded to three digits to keep the paragraphs equally long. Two make 20
    // characters, short of 25, so a third is added; the tenth is left over as a shorter last
    // piece.
    for (int i = 0; i < 10; ++i)
        body += QStringLiteral("<p>%1</p>").arg(i, 3, 10, QLatin1Char('0'));
    // Each paragraph is 10 characters: three make a piece of at least 25.
    const HtmlPieces pieces(kHead + body + kTail, 25);
    EXPECT_EQ(contents(pieces),
              (std::vector<std::string>{"<p>000</p><p>001</p><p>002</p>",
                                        "<p>003</p><p>004</p><p>005</p>",
                                        "<p>006</p><p>007</p><p>008</p>", "<p>009</p>"}));

    const QString bare = QStringLiteral("<meta name=\"sum\" content=\"amt\"><p>a</p><p>b</p>");
    // Even at length 1 the two paragraphs stay together, because without a body there is no head
    // and tail to repeat around them.
    const HtmlPieces whole(bare, 1);
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_EQ(whole.piece(0), bare);
}

}  // namespace
