#pragma once

#include "reports/ReportRenderer.h"

#include <QPageLayout>

// The page a template asks for, for the devices a report is painted on. Kept
// apart from ReportRenderer.h so that only the code that paints needs QtGui.
QPageLayout pageLayout(const TemplatePage& page);
