// The administrative analysis of the lot list the lot tab has loaded (cdsConsulta_LT_Lote),
// grouped by block in the list's order, in two landscape layouts: RLReport (with the
// commission) and RLReportValores (with the received and outstanding amounts up to today).
// Each detail line takes the colour of its lot's status (sold navy, available green, reserved
// red, and returned black in RLReportValores); any other status keeps the previous line's.
// The header shows the picture of the development of the list's current row (loaded at
// creation) and the company's lines (PreencheEmpresa); the totals at the end are the opener's.
#pragma once

#include <QColor>

#include "formparts/uFormBaseRelatorio.h"

class TfRelLotesAnalise : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLotesAnalise(QObject* owner = nullptr);

    Report& RLReportValores() { return Layout(QStringLiteral("RLReportValores")); }

    // The company lines of a layout's header from the current company's row.
    void PreencheEmpresa(bool valores);

    // The colour of a status in a layout; invalid for a status that keeps the previous one.
    static QColor CorStatus(const QString& status, bool valores);
};
