/*
 * Fills an HTML template with a prepared report and paints the result page by page, on a given
 * device or into a PDF file. ContextBuilder turns the rows into Mustache data, PassRenderer fills
 * the template with it for one pass at a time, and paintReport puts the filled header, body and
 * footer on the pages. One parsed template and one builder serve all passes of a print. The header
 * and footer have to be filled and measured before the body, because they decide how much height
 * the body gets.
 */
#include "reports/ReportRenderer.h"

#include "data/DateUtil.h"
#include "data/Money.h"
#include "data/Refusal.h"
#include "reports/BodyPages.h"
#include "reports/GroupReads.h"
#include "reports/ReportPageLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <kainjow/mustache.hpp>
#include <set>

namespace {

using Data = kainjow::mustache::data;

// The documents are laid out in CSS pixels, so that sizes written in a
// template mean the same on screen, on paper and in a PDF file.
constexpr int kLayoutDpi = 96;

// Finds the first meta tag with this name, whatever its letter case. The name attribute must come
// directly after "meta", content must follow it, and both need double quotes. Without a match the
// result is an empty string, which callers treat as not given.
QString metaContent(const QString& text, const QString& name) {
    const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"%1\"\\s+content\\s*=\\s*\"([^\"]*)\"")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    return meta.match(text).captured(1).trimmed();
}

// The names a template's tags use; only these fields are handed to it, which
// keeps a long list of wide rows small.
std::set<QString> tagNames(const QString& text) {
    // Matches values and section tags with two or three braces; a dotted name is split, so
    // {{pDbprefer.coname}} yields pDbprefer and coname. The set is flat: a field named anywhere in
    // the template is handed over in each pipeline that has it.
    static const QRegularExpression tag(
        QStringLiteral("\\{\\{\\{?\\s*[#^/&]?\\s*([A-Za-z0-9_.]+)"));
    std::set<QString> names;
    for (const QRegularExpressionMatch& m : tag.globalMatch(text)) {
        for (const QString& part : m.captured(1).split(QLatin1Char('.'), Qt::SkipEmptyParts))
            names.insert(part);
    }
    return names;
}

std::string str(const QString& s) {
    return s.toStdString();
}

// The Mustache data copies whatever it is handed, a list with every row it
// holds; a report's rows are moved in instead.
void put(Data& object, const std::string& name, Data&& value) {
    object[name] = std::move(value);
}

// list_value() hands the list out as const; the cast is allowed because the list belongs to a Data
// that is not const itself. The argument must have been made as Data::type::list.
void append(Data& list, Data&& item) {
    const_cast<kainjow::mustache::list&>(list.list_value()).push_back(std::move(item));
}

// An empty value is false, so that {{#chqno}}...{{/chqno}} prints only when
// there is one; as a value it prints nothing either way.
Data textData(const QString& text) {
    return text.isEmpty() ? Data(false) : Data(str(text));
}

// An amount that is missing becomes false, but an amount of zero is still text and opens its
// section. The same goes for an integer 0, which becomes "0", while a Boolean false closes its
// section.
Data valueData(const QVariant& v, FieldType type) {
    switch (type) {
        case FieldType::Money:
            return v.isValid() ? Data(str(v.value<Money>().toDisplay())) : Data(false);
        case FieldType::Date:
            return textData(displayDate(v.toDate()));
        case FieldType::Boolean:
            return Data(v.toBool());
        case FieldType::Integer:
        case FieldType::Real:
        case FieldType::Text:
            break;
    }
    return textData(v.toString());
}

// Which report is printing, for a template shared by several: {{#report.rct}}.
Data reportData(const ReportDefinition& def) {
    // Only the printing report's own key is set, so a section on another report's key stays
    // closed.
    Data report(Data::type::object);
    report.set(str(def.key), Data(true));
    report.set("code", std::to_string(def.code));
    report.set("caption", str(def.caption));
    return report;
}

// The values of a row's key fields as one lookup key.
QString rowKey(const std::vector<QVariant>& row, const std::vector<int>& columns) {
    // The separator after each part keeps keys apart that would otherwise run together: "1","23"
    // and "12","3" would both read "123". A column of -1 adds an empty part, so the number of
    // parts stays the same.
    QString key;
    for (int c : columns) {
        if (c >= 0)
            key += row[size_t(c)].toString();
        key += QChar(0x1f);
    }
    return key;
}

// Gives one position per name, with -1 for a field the rows lack, so that lists made from the same
// names for two row sets line up part by part.
std::vector<int> fieldColumns(const ReportRows& rows, const QStringList& names) {
    std::vector<int> columns;
    for (const QString& name : names)
        columns.push_back(rows.fieldIndex(name));
    return columns;
}

// A companion's rows by key, and where the key lies in the report's rows.
struct CompanionIndex {
    QString name;
    const ReportRows* rows = nullptr;
    std::vector<int> mainColumns;
    QHash<QString, size_t> byKey;
};

// Builds the data for each pass from one report. It keeps a reference to the report, and its
// companion indexes point into it, so the report must outlive the builder and stay unchanged
// meanwhile.
class ContextBuilder {
  public:
    ContextBuilder(const QString& templateText, const PreparedReport& report)
        : names_(tagNames(templateText)),
          report_(report),
          page_(templatePage(templateText)),
          reads_(templateText, int(page_.groupBy.size())) {
        // Companions the template never names are skipped, which saves indexing their rows.
        for (const auto& [name, companion] : report_.companions) {
            if (!names_.count(name))
                continue;
            // The same key names are looked up twice, here in the report's rows and below in the
            // companion's own, because the columns may stand at different positions.
            CompanionIndex index{
                name, &companion.rows, fieldColumns(report_.rows(), companion.keys), {}};
            const std::vector<int> own = fieldColumns(companion.rows, companion.keys);
            // Inserting an existing key replaces its entry, so of several companion rows with the
            // same key the last one is used.
            for (size_t i = 0; i < companion.rows.rows.size(); ++i)
                index.byKey.insert(rowKey(companion.rows.rows[i], own), i);
            companions_.push_back(std::move(index));
        }
    }

    Data context(TemplatePass pass, int page, int pages) const {
        Data ctx(Data::type::object);
        for (const auto& [name, rows] : report_.pipelines) {
            // Preferences and control row are single objects, not lists, and go into each pass, so
            // page headers and footers can read them too. An empty table gives an empty object,
            // whose tags print nothing.
            if (name == QLatin1String("pDbprefer") || name == QLatin1String("pDbrepctrl")) {
                ctx.set(str(name), rows.empty() ? Data(Data::type::object) : rowData(rows, 0));
            } else if (pass == TemplatePass::Body && names_.count(name)) {
                // The report's own rows carry their companions; rows of another pipeline are
                // listed plain. Lists are left out of the header and footer passes, which are
                // filled again for each page.
                put(ctx, str(name),
                    name == report_.definition->pipeline ? listData(0, rows.rows.size())
                                                         : plainList(rows));
            }
        }
        if (pass == TemplatePass::Body) {
            const ReportRows& rows = report_.rows();
            if (!page_.groupBy.isEmpty())
                put(ctx, "groups", groups(0, rows.rows.size(), 0));
            // The summary runs over the whole report, whatever the grouping.
            Data summary = sums(rows, 0, rows.rows.size());
            ctx.set("summary", summary);
        }
        ctx.set("report", reportData(*report_.definition));
        // Exactly one of these three flags is true in a pass, which is how a single template text
        // yields the body, the header or the footer.
        ctx.set("body", Data(pass == TemplatePass::Body));
        ctx.set("pageHeader", Data(pass == TemplatePass::PageHeader));
        ctx.set("pageFooter", Data(pass == TemplatePass::PageFooter));
        ctx.set("page", std::to_string(page));
        ctx.set("pages", std::to_string(pages));
        return ctx;
    }

  private:
    // An empty field is still put into the row, as false. Were it left out, Mustache would look
    // further out and could print the value of the enclosing group's first row.
    Data rowData(const ReportRows& rows, size_t index) const {
        Data row(Data::type::object);
        const std::vector<QVariant>& values = rows.rows[index];
        for (size_t c = 0; c < rows.fields.size(); ++c) {
            const ReportField& f = rows.fields[c];
            if (names_.count(f.name))
                put(row, str(f.name), valueData(values[c], f.type));
        }
        return row;
    }

    // A row of the report with its companions beside it; a row of a group
    // only with those the template reads in its rows.
    Data mainRowData(size_t index, bool groupRow = false) const {
        Data row = rowData(report_.rows(), index);
        const std::vector<QVariant>& values = report_.rows().rows[index];
        for (const CompanionIndex& companion : companions_) {
            if (groupRow && !reads_.inRows(companion.name))
                continue;
            const auto found = companion.byKey.constFind(rowKey(values, companion.mainColumns));
            // A row without a match gets false for the same reason as an empty field: the lookup
            // must end here and not reach the companion of an enclosing group.
            put(row, str(companion.name),
                found == companion.byKey.cend() ? Data(false) : rowData(*companion.rows, *found));
        }
        return row;
    }

    Data plainList(const ReportRows& rows) const {
        Data list(Data::type::list);
        for (size_t i = 0; i < rows.rows.size(); ++i)
            append(list, rowData(rows, i));
        return list;
    }

    Data listData(size_t begin, size_t end, bool groupRows = false) const {
        Data list(Data::type::list);
        for (size_t i = begin; i < end; ++i)
            append(list, mainRowData(i, groupRows));
        return list;
    }

    // Adds up the template's sum fields over the rows from begin up to, but not including, end;
    // rows 4 to 9 thus count 5. A name that is no field of the rows or no amount is left out, so
    // its tag prints nothing.
    Data sums(const ReportRows& rows, size_t begin, size_t end) const {
        Data sum(Data::type::object);
        for (const QString& field : page_.sums) {
            const int c = rows.fieldIndex(field);
            if (c < 0 || rows.fields[size_t(c)].type != FieldType::Money)
                continue;
            Money total;
            // A cell without an amount yields a default Money here, so NULLs need no check of
            // their own.
            for (size_t i = begin; i < end; ++i)
                total += rows.rows[i][size_t(c)].value<Money>();
            sum.set(str(field), str(total.toDisplay()));
        }
        Data result(Data::type::object);
        result.set("sum", sum);
        result.set("count", std::to_string(end - begin));
        return result;
    }

    // bool1 is the "separate pages" choice that writeControlRow stored for this run. The lookup of
    // pDbrepctrl throws if the entry is missing; prepareReportRows always adds it, even without a
    // row.
    bool pagePerGroup() const {
        const ReportRows& control = report_.pipelines.at(QStringLiteral("pDbrepctrl"));
        const int c = control.fieldIndex(QStringLiteral("bool1"));
        return !control.empty() && c >= 0 && control.rows[0][size_t(c)].toBool();
    }

    // The runs of rows with the same value of the level's group field; a
    // group of an outer level holds the groups of the next one.
    Data groups(size_t from, size_t to, int level) const {
        // Only neighbouring rows are compared, so the rows must arrive ordered by the group
        // fields. With the codes A, A, B, A the runs are rows 0-1, 2 and 3: A would appear as two
        // groups.
        const ReportRows& rows = report_.rows();
        Data list(Data::type::list);
        const int key = rows.fieldIndex(page_.groupBy.value(level));
        // Only the outermost groups can ask for a new page; nested ones follow each other on the
        // same page.
        const bool newPages = level == 0 && pagePerGroup();
        size_t begin = from;
        while (begin < to) {
            // Starting one past begin gives each group at least one row, so the outer loop always
            // moves forward.
            size_t end = begin + 1;
            // Without a group field the rows are one group.
            while (end < to &&
                   (key < 0 || rows.rows[end][size_t(key)] == rows.rows[begin][size_t(key)]))
                ++end;
            // The group starts as a copy of its first row, so its fields can be read beside
            // {{#rows}}. The entries set below replace fields of the same name.
            Data group = mainRowData(begin);
            if (reads_.rowsAt(level))
                put(group, "rows", listData(begin, end, true));
            // The next level searches just this run, so an inner group never crosses the border of
            // its outer one, even if the inner code is the same on both sides.
            if (level + 1 < page_.groupBy.size())
                put(group, "groups", groups(begin, end, level + 1));
            // Compared with from, not 0, so "first" is true again for the first inner group of
            // each outer group.
            group.set("first", Data(begin == from));
            group.set("newPage", Data(newPages && begin > from));
            const Data totals = sums(rows, begin, end);
            // sums always sets "sum", if need be to an empty object, so the pointer is never null
            // here.
            group.set("sum", *totals.get("sum"));
            group.set("count", std::to_string(end - begin));
            append(list, std::move(group));
            begin = end;
        }
        return list;
    }

    std::set<QString> names_;
    const PreparedReport& report_;
    // Must stay declared before reads_, whose initializer counts the group fields in page_;
    // members are initialized in the order of declaration.
    TemplatePage page_;
    GroupReads reads_;
    std::vector<CompanionIndex> companions_;
};

// Setting the width wraps the text to the page, and the height that heightOf reads depends on it.
std::unique_ptr<QTextDocument> layoutDocument(const QString& html, QPagedPaintDevice& device,
                                              qreal width) {
    auto doc = newDocument(html, device);
    doc->setTextWidth(width);
    return doc;
}

// A band the template does not have fills to blank text and takes no height from the body.
qreal heightOf(const QString& html, QPagedPaintDevice& device, qreal width) {
    if (html.trimmed().isEmpty())
        return 0;
    return layoutDocument(html, device, width)->size().height();
}

// Lays the band out at its own origin and shifts the painter down to top. The save and restore
// keep that shift from affecting what is painted next.
void drawBand(QPainter& painter, const QString& html, QPagedPaintDevice& device, qreal width,
              qreal top) {
    if (html.trimmed().isEmpty())
        return;
    auto doc = layoutDocument(html, device, width);
    painter.save();
    painter.translate(0, top);
    drawDocument(painter, *doc, QRectF(QPointF(0, 0), doc->size()));
    painter.restore();
}

}  // namespace

// Reads the page settings from the meta tags, with a default for each one missing. Any page size
// other than A4 means Letter, and any orientation other than landscape means portrait.
TemplatePage templatePage(const QString& templateText) {
    TemplatePage page;
    page.a4 = metaContent(templateText, QStringLiteral("page-size"))
                  .compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    // An absent tag gives an empty string, which is no number, so the default of 12.7 mm stays. It
    // also stays for a value outside 0 to 50: "60" prints with 12.7.
    const double margin = metaContent(templateText, QStringLiteral("page-margins")).toDouble(&ok);
    if (ok && margin >= 0 && margin <= 50)
        page.marginMm = margin;
    page.landscape = metaContent(templateText, QStringLiteral("page-orientation"))
                         .compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0;
    // Names are separated by spaces, the outermost group first. Skipping empty parts turns an
    // absent tag into an empty list, not into a list with one empty name.
    page.groupBy = metaContent(templateText, QStringLiteral("group-by"))
                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    page.sums = metaContent(templateText, QStringLiteral("sum"))
                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return page;
}

QPageLayout pageLayout(const TemplatePage& page) {
    const double m = page.marginMm;
    return QPageLayout(QPageSize(page.a4 ? QPageSize::A4 : QPageSize::Letter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

namespace {

// Bytes of filled text turned into a QString at a time; every piece the
// Mustache renderer hands over is whole characters.
constexpr size_t kFilledChunk = 64 * 1024;

// A template parsed once and its data gathered once, filled pass by pass: a
// long report fills its page header and footer on every page.
class PassRenderer {
  public:
    PassRenderer(const QString& templateText, const PreparedReport& report)
        : tmpl_(templateText.toStdString()), builder_(templateText, report) {
        // A template that does not parse is refused here, before any data is gathered for a pass.
        if (!tmpl_.is_valid()) {
            throw Refusal(QStringLiteral("The report template is not valid: ") +
                          QString::fromStdString(tmpl_.error_message()));
        }
    }

    // The text is taken as it is filled, so that a long report is never
    // held both as UTF-8 and as a QString.
    QString render(TemplatePass pass, int page = 1, int pages = 1) {
        QString html;
        std::string filled;
        const auto take = [&] {
            html += QString::fromUtf8(filled.data(), qsizetype(filled.size()));
            filled.clear();
        };
        // The renderer delivers the text in small pieces. They are collected until 64 KB or more
        // are waiting and then converted in one go.
        tmpl_.render(builder_.context(pass, page, pages), [&](const std::string& text) {
            filled += text;
            if (filled.size() >= kFilledChunk)
                take();
        });
        // Takes the remainder that never reached a full chunk; for a short band that is the whole
        // text.
        take();
        // Filling can fail even though parsing succeeded, so the state is checked again and the
        // partial text is dropped.
        if (!tmpl_.is_valid()) {
            throw Refusal(QStringLiteral("The report template cannot be filled: ") +
                          QString::fromStdString(tmpl_.error_message()));
        }
        return html;
    }

  private:
    kainjow::mustache::mustache tmpl_;
    ContextBuilder builder_;
};

}  // namespace

// Parses the template anew on each call, which suits a single pass; paintReport keeps one
// PassRenderer for its many.
QString renderPass(const QString& templateText, const PreparedReport& report, TemplatePass pass,
                   int page, int pages) {
    return PassRenderer(templateText, report).render(pass, page, pages);
}

PaintedReport paintReport(const QString& templateText, const PreparedReport& report,
                          QPagedPaintDevice& device) {
    const qreal width = device.width();
    const qreal height = device.height();
    PassRenderer passes(templateText, report);
    // The bands are measured once; "Page 1 of 1" is as tall as "Page 12 of 40".
    const QString header = passes.render(TemplatePass::PageHeader);
    const QString footer = passes.render(TemplatePass::PageFooter);
    const qreal headerHeight = heightOf(header, device, width);
    const qreal footerHeight = heightOf(footer, device, width);
    const qreal bodyHeight = height - headerHeight - footerHeight;
    // The body needs at least a quarter of the page. On a height of 1000, bands of 500 and 300
    // leave 200, less than 250, and are refused; exactly 250 passes.
    if (bodyHeight < height / 4)
        throw Refusal(QStringLiteral(
            "The page header and footer of the template leave no room for the report"));
    BodyPages body(passes.render(TemplatePass::Body), device, QSizeF(width, bodyHeight));
    // Only bands that print the number of pages need the body laid out before it is painted.
    const bool counted = header != passes.render(TemplatePass::PageHeader, 1, 2) ||
                         footer != passes.render(TemplatePass::PageFooter, 1, 2);
    // The bands were filled for 1 page above and are filled for 2 here; a difference shows that
    // they print the count. Otherwise 0 is passed, as the bands do not depend on it.
    const int pages = counted ? body.count() : 0;

    QPainter painter;
    if (!painter.begin(&device))
        throw Refusal(QStringLiteral("The report cannot be printed: the output did not open"));
    // Pages are counted from 0 here and printed from 1, hence the page + 1.
    const auto drawFooter = [&](int page) {
        drawBand(painter, passes.render(TemplatePass::PageFooter, page + 1, pages), device, width,
                 height - footerHeight);
    };
    // The callback runs as each page begins. The previous page's footer must be drawn before
    // newPage, since a finished page cannot be painted on again; the new page's header follows.
    body.paint(painter, headerHeight, [&](int page) {
        if (page > 0) {
            drawFooter(page - 1);
            device.newPage();
        }
        drawBand(painter, passes.render(TemplatePass::PageHeader, page + 1, pages), device, width,
                 0);
    });
    // No further page begins after the last one, so its footer is drawn separately.
    drawFooter(body.pages() - 1);
    painter.end();
    return {body.pages(), body.outline()};
}

int writeReportPdf(const QString& templateText, const PreparedReport& report,
                   const QString& fileName) {
    return renderReportPdf(templateText, report, fileName).pages;
}

PaintedReport renderReportPdf(const QString& templateText, const PreparedReport& report,
                              const QString& fileName) {
    {
        // Opening the file first gives a refusal with the system's reason. It also empties an
        // existing file, even if the report is refused later. The inner block closes the probe
        // before the writer opens the same file.
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw Refusal(QStringLiteral("Cannot write %1: %2").arg(fileName, probe.errorString()));
    }
    QPdfWriter writer(fileName);
    // Resolution and layout must be set before paintReport, which reads the device's width and
    // height once. With the defaults, Letter less 12.7 mm (half an inch) on each side is 7.5 by 10
    // inches, so 720 by 960 pixels at 96 dpi.
    writer.setResolution(kLayoutDpi);
    writer.setPageLayout(pageLayout(templatePage(templateText)));
    writer.setCreator(QStringLiteral("Quill"));
    writer.setTitle(report.definition->caption);
    return paintReport(templateText, report, writer);
}
