// The chart of accounts of the current company as a list (RLReport over cdsPlano_Conta of the
// second client module, as the registration form shows it), and the row styling that every
// listing of accounts shares.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelPlanoDeContas : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelPlanoDeContas(QObject* owner = nullptr);
};

namespace plano_contas_rel {
// True for the levels that only title the accounts below them: 'n' ("Apenas Nivel") and 'f'
// ("Valores Futuro").
bool LinhaDeNivel(const QString& sinal);
// Before each row of `det` prints: the code and description controls in bold and the sign
// control hidden on a level row, in the normal style with the sign on every other row.
void EstiloLinhas(Report& r, ReportBand& det, const QString& campoSinal, const QStringList& destaque, const QString& controleSinal);
// The list: the column header (title and captions "Conta", "Descrição", "Sinal", "Tipo de Conta"
// and any further columns) and the styled detail.
struct TColunasPlano {
    QString conta, descricao, sinal, tipo;
};
ReportBand& Listagem(TfFormBaseRelatorio& f, Report& r, const QString& titulo, const TColunasPlano& campos, qreal alturaCabecalho);
}  // namespace plano_contas_rel
