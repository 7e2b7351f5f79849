/*
 * Gives the customer history panels their shared helpers: rights checks, messages, grid columns,
 * small widgets, null-tolerant field reading and audited deletion. Most are thin wrappers that fix
 * one way of calling the platform and data routines, so the panels look and behave alike. The
 * receivables checks all go through one action name. The column lists pair a field name with its
 * title and are meant for the Colunas functions, which pass them on with the grid and its dataset.
 */
#include "formparts/AuxiliaresPainel.h"

#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "data/ExclusaoAuditada.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "shell/uSenhaMaster.h"

namespace historico_cliente {
// The receivables form's action: its rights govern the receivables wherever a panel shows them.
const QString kAcaoReceber = QStringLiteral("ac_mov_lancamentosareceber");
bool VeReceber() { return TemDireito(DireitosDaAcao(kAcaoReceber), TDireitoAcao::Consultar); }
bool ConfereDireitoReceber(TDireitoAcao d, const char* operacao)
{
    return ConfereDireitoDaAcao(kAcaoReceber, d, QString::fromUtf8(operacao));
}

void Painel(const QString& texto, const QString& modulo)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFFFF);
}

void Aviso(const QString& texto)
{
    // The application comes forward first, so that the message does not open behind another
    // program's window.
    BringApplicationToFront();
    ShowMessage(texto);
}

// The pairs hold bare pointers, which stay valid after the return because they point to string
// literals. A caller that adds pairs must give text that lives as long.
std::vector<std::pair<const char*, const char*>> ColunasPagar(bool comAutorizacao)
{
    std::vector<std::pair<const char*, const char*>> campos = {
        {"DT_VENCIMENTO", "Vencimento"}, {"DT_EMISSAO", "Emissão"}, {"PARCELA", "Parcela"}, {"PARCELA_DE", "De"},
        {"VALOR", "Valor"},  {"TOTAL_PAGO", "Total Pago"}, {"xSaldo", "Saldo"}, {"NUM_NOTA", "Nº Nota/O.S."},
        {"NUM_DOCUMENTO", "Nº Documento"}, {"loockupTipoDocumento", "Tipo Documento"}, {"DT_ULT_PAGTO", "Últ. Pagto."},
        {"DIAS_PG", "Dias Pg."}, {"QTD_PAGTOS", "Qtd. Pagtos."}, {"ID", "ID"}};
    // The authorisation column goes before the due date, making 15 pairs instead of 14.
    if (comAutorizacao) campos.insert(campos.begin(), std::make_pair("xAutorizado", "Autorizado"));
    return campos;
}

std::vector<std::pair<const char*, const char*>> ColunasPagamentosPagar()
{
    return {{"DT_PAGAMENTO", "Dt.Pagamento"}, {"PARCELA_PG", "Parcela"}, {"VALOR", "Valor"}, {"TAXA_DESCONTO", "% Desc."},
            {"VALOR_DESCONTO", "Desconto"}, {"TAXA_JUROS", "% Juros"}, {"VALOR_JUROS", "Juros"}, {"TAXA_MULTA", "% Multa"},
            {"VALOR_MULTA", "Multa"}, {"DIAS_PG", "Dias"}, {"lookupTipoPagamento", "Tipo Pagamento"}, {"lookupPlanoConta", "Plano de Contas"}};
}

void Colunas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos)
{
    TitulaColunas(grid, ds, campos);
}

void ColunasFixas(QTableView* grid, TClientDataSet* ds, const std::vector<std::pair<const char*, const char*>>& campos)
{
    FixaColunasTituladas(grid, ds, campos);
}

void Colunas(QTableView* grid, TClientDataSet* ds, const QStringList& campos,
             const std::vector<std::pair<const char*, const char*>>& rotulos)
{
    MostraColunasTituladas(grid, ds, campos, rotulos);
}

// Builds a read-only grid that selects one whole row at a time. The parent widget owns it. A null
// dataset is accepted and leaves the grid unbound, for the caller to bind later.
QTableView* Grade(QWidget* pai, const char* nome, TClientDataSet* ds)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    if (ds) BindGrid(g, ds);
    return g;
}

QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog, Qt makes push buttons auto-default, so Enter could press one of them while the
    // user is typing in a field.
    b->setAutoDefault(false);
    return b;
}

QDateEdit* Periodo(QWidget* pai, const char* nome)
{
    auto* e = new QDateEdit(Clock::Today(), pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

// Null, closed and empty datasets all count as empty. The tests run in this order so that IsEmpty
// is asked only of an open dataset.
bool Vazio(const TClientDataSet* ds) { return !ds || !ds->Active() || ds->IsEmpty(); }

// Writes the first fields of the current row as one line. With quantos 2 and the fields ID 7 and
// PARCELA 1 it gives "ID:7 | PARCELA:1 | ", with the separator also at the end. A negative quantos
// takes every field, one above the field count is cut to it, and 0 gives an empty text.
QString TextoCampos(TClientDataSet& ds, int quantos)
{
    QString t;
    const int n = quantos < 0 ? ds.FieldCount() : std::min(quantos, ds.FieldCount());
    for (int i = 0; i < n; ++i) {
        const TField& f = ds.Fields(i);
        t += f.FieldName() + QStringLiteral(":") + f.AsString() + QStringLiteral(" | ");
    }
    return t;
}

// Deletes one record after two gates: a confirmation that has No as its default button, then the
// master password. False covers a refusal at either gate as well as a deletion that did not
// happen, so the caller cannot tell them apart.
bool ExcluiAuditado(QWidget* owner, const QString& tabela, int id, const QString& tabelaLog, const QString& rotulo)
{
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return false;
    if (!SenhaMasterConfirmada(owner)) return false;
    ExclusaoAuditada e;
    // The audit routine gets the record's text through this function, in the field:value form that
    // TextoCampos builds.
    e.texto = [](TClientDataSet& d) { return TextoCampos(d); };
    e.usuario = DMClient->IDUsuario;
    e.tabelaLog = tabelaLog;
    e.rotulo = rotulo;
    e.rascunho = true;
    // A table name cannot be a bound parameter, so tabela is written into the statement and must
    // be a name fixed in the code. The id is bound.
    const int r = ExcluiComAuditoria(DMServer, *DMClient2, *DMClient2->cdsExecSQL__,
                                     SqlFragment(QStringLiteral("select * from %1 where ID = ?").arg(tabela), {id}), e);
    return r > 0;
}

// A missing or null field gives a default Money, so the caller cannot tell it from a stored zero.
// Texto and DataCurta likewise return an empty string.
Money Dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QString DataCurta(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Without the client data module the company is 0.
int Empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }

}  // namespace historico_cliente
