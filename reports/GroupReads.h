#pragma once

#include <QString>
#include <set>

// What a template reads of the lists its groups hold: the rows of a long
// report would otherwise be filled in once for every depth of groups, and
// each of them with its companions, whether the template prints them there
// or not. A template whose tags the scan cannot follow (other delimiters,
// partials, groups deeper than the report's or inside rows) reads everything.
class GroupReads {
  public:
    // `levels` is how deep the report groups its rows.
    GroupReads(const QString& templateText, int levels);

    // Whether {{#rows}} is read inside a group of this depth, 0 the outermost.
    bool rowsAt(int depth) const { return everything_ || rowsAt_.count(depth) > 0; }
    // Whether the name is read inside a {{#rows}} section.
    bool inRows(const QString& name) const { return everything_ || inRows_.count(name) > 0; }

  private:
    bool everything_ = false;
    std::set<int> rowsAt_;
    std::set<QString> inRows_;
};
