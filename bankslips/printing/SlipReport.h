// The slip designs (SlipPage) on the report engine: one detail band per band of the
// design, printed once per title, with the title's values filled in as each band
// prints. The document is then shown, printed or saved like any other report.
#pragma once

#include "bankslips/printing/SlipLayout.h"
#include "platform/report/ReportDocument.h"

class TZUZuBoleto;
class TZUZuBoletoFCClass;

// Every title of the list in order, each with all the bands of the design.
ReportDocument RenderizarBoletos(TZUZuBoleto* boleto, TZUZuBoletoFCClass* impressora, const SlipPage& pagina);
