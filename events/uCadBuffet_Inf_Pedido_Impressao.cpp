// The buffet order form's paperwork and client: the order sheet, the client analysis and the
// client registration of the order's client.
#include "events/uCadBuffet_Inf_Pedido.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "events/ContratoBuffet.h"
#include "events/uEventosCadCliente.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/DialogosCadastros.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

namespace {

// A null amount becomes a default Money, so a row without a value still prints with the amount
// formats of the order sheet.
Money dinheiro(TClientDataSet& ds, const char* campo)
{
    const TField& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? Money() : f.AsMoney();
}

// An empty or unreadable date gives an empty string, so DateToStr is called only with a valid date
// and the printed line just shows a gap.
QString dataCurta(TClientDataSet& ds, const char* campo)
{
    const QDate d = ds.FieldByName(QString::fromLatin1(campo)).AsDate();
    return d.isValid() ? DateToStr(TDateTime(d)) : QString();
}

}  // namespace

// Both buttons are children of tshCadastroExtra and both members are set even when cad is null;
// only their place in the layout depends on it.
void TfCadBuffet_Inf_Pedido::criaBotoesCliente(QBoxLayout* cad)
{
    auto* linha = new QHBoxLayout;
    sbAnaliseCliente = new QPushButton(QStringLiteral("Analisar Informações do Cliente"), tshCadastroExtra);
    sbAnaliseCliente->setObjectName(QStringLiteral("sbAnaliseCliente"));
    bbCompletarCadastroCliente = new QPushButton(QStringLiteral("Completar Cad.Cliente"), tshCadastroExtra);
    bbCompletarCadastroCliente->setObjectName(QStringLiteral("bbCompletarCadastroCliente"));
    linha->addWidget(sbAnaliseCliente);
    linha->addWidget(bbCompletarCadastroCliente);
    linha->addStretch();
    if (cad) cad->addLayout(linha);
    connect(sbAnaliseCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { sbAnaliseClienteClick(); }); });
    connect(bbCompletarCadastroCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCompletarCadastroClienteClick(); }); });
}

// Works in four steps: copy the keys of the list's current row, load the detail sets for them,
// narrow the list to that one order, then fill the report's memos line by line and preview it. The
// detail sets belong to the shared data modules, so this call replaces whatever they held before.
void TfCadBuffet_Inf_Pedido::ac_imprimirExecute()
{
    TDM_Eventos_Client& e = EventosClient();
    TClientDataSet& lista = *e.cdsConsulta_Buffet_Inf_Pedido;
    if (!lista.Active() || lista.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    const int emp = empresa();
    // The list row's order throughout: its package, lists and cheques, whatever the register
    // page shows.
    const int numero = lista.FieldByName(QStringLiteral("PED_ID")).AsInteger();
    // The keys are copied into locals because the queries, the refresh and the filter below can
    // move the list's cursor.
    const int pacote = lista.FieldByName(QStringLiteral("PED_ID_PACOTE")).AsInteger();
    const int cliente = lista.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    const QDate dataEvento = lista.FieldByName(QStringLiteral("PED_DATA_EVENTO")).AsDate();
    // The bound values follow the question marks from left to right. Here the company comes first
    // and the package second, while the next two calls name the order first and the company
    // second.
    e.Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {emp, pacote}),
                                               QStringLiteral(" Order By ID "));
    e.Consulta_Buffet_Inf_Pedido_Card_Adicional(SqlFragment(QStringLiteral(" and BIPCA.ID_PEDIDO = ? and BIPCA.ID_EMPRESA = ? "), {numero, emp}),
                                                QStringLiteral(" Order By BIC.DESCRICAO "));
    e.SelecionaHomenageadosBuffet_Inf(SqlFragment(QStringLiteral(" and BIP.ID = ? and BIP.ID_EMPRESA = ? "), {numero, emp}),
                                      QStringLiteral(" Order By EVH.ID "));
    // The sort by due date and then by value is the order in which the cheque loop further down
    // prints.
    DMClient->SelecionarChequeExterno(SqlFragment(QStringLiteral(" and ID_CLIENTE = ? and NUM_PEDIDO = ? "), {cliente, numero}),
                                      SqlFragment(QStringLiteral(" Order By VENCIMENTO, VALOR ")));

    // The refresh reads the rows again, so the order is located anew before the filter leaves it
    // as the single row.
    lista.Refresh();
    lista.Locate(QStringLiteral("PED_ID"), numero);
    lista.SetFilter(QStringLiteral("PED_ID = ?"), {numero});
    lista.SetFiltered(true);
    // However the printing ends: the whole list again, on the order.
    struct Restaura {
        TClientDataSet& l;
        int n;
        // Runs on the early return when no report is created, on an exception and at the normal
        // end. The filter goes off first so that the locate places the cursor within the full
        // list.
        ~Restaura()
        {
            l.SetFiltered(false);
            l.Locate(QStringLiteral("PED_ID"), n);
        }
    } restaura{lista, numero};

    // folha and the control references below point into the report held by rel, so rel must live
    // until the preview is done.
    auto rel = Relatorios::Cria(RelatoriosEventos::kPedido, this);
    if (!rel) return;
    Report& folha = rel->RLReport();
    ReportControl& nomes = folha.control(QStringLiteral("rlMemoAniversariante"));
    ReportControl& chamados = folha.control(QStringLiteral("rlMemoChamado"));
    ReportControl& idades = folha.control(QStringLiteral("RLMemoIdade"));
    // The three memos are filled in step, one line each per honoree, so the same line number in
    // each of them means the same person. Adding a line to just one of them would shift the names
    // against the ages.
    nomes.lines.clear();
    chamados.lines.clear();
    idades.lines.clear();
    TClientDataSet& hom = *e.cdsConsulta_Buffet_Inf_Homenageados;
    if (hom.Active())
        for (hom.First(); !hom.Eof(); hom.Next()) {
            nomes.lines << hom.FieldByName(QStringLiteral("NOME")).AsString();
            chamados.lines << hom.FieldByName(QStringLiteral("COMO_CHAMAR")).AsString();
            // The age is worked out for the day of the event, not for today. An age of 1 prints "(
            // 1 ano. )" and 7 prints "( 7 anos. )"; 0 takes the singular too.
            const int idade = contrato::IdadeComemorada(hom.FieldByName(QStringLiteral("DTNASCIMENTO")).AsDate(), dataEvento);
            idades.lines << QStringLiteral("( ") + QString::number(idade) + (idade <= 1 ? QStringLiteral(" ano. )") : QStringLiteral(" anos. )"));
        }

    ReportControl& pagto = folha.control(QStringLiteral("RLMemoFormaPagto"));
    pagto.lines.clear();
    // With no order number, or when the query reports failure, the payment memo simply stays empty
    // and the rest of the sheet still prints.
    if (numero > 0 && DMClient2->SelecionarLancamento_Receber_Pedido(numero, cliente, emp)) {
        TClientDataSet& r = *DMClient2->cdsLancamento_A_Receber;
        for (r.First(); !r.Eof(); r.Next())
            pagto.lines << QStringLiteral("Data.: ") + dataCurta(r, "DT_VENCIMENTO") + QStringLiteral(" => ")
                               + FormatCurr(QStringLiteral("R$ #,##0.00"), dinheiro(r, "VALOR")) + QStringLiteral(" - ")
                               + r.FieldByName(QStringLiteral("loockupTipoDocumento")).AsString();
    }

    ReportControl& cardapio = folha.control(QStringLiteral("RLMemoCardapioAdicional"));
    cardapio.lines.clear();
    TClientDataSet& adic = *e.cdsConsulta_Buffet_inf_Ped_Card_Adic;
    if (adic.Active())
        for (adic.First(); !adic.Eof(); adic.Next()) {
            cardapio.lines << QStringLiteral("-> ") + adic.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QStringLiteral("  Qtd.: ")
                                  + adic.FieldByName(QStringLiteral("QUANTIDADE")).AsString() + QStringLiteral("  Valor.: ")
                                  + FormatCurr(QStringLiteral("R$ #,##0.00"), dinheiro(adic, "VALOR")) + QStringLiteral(" - ")
                                  + adic.FieldByName(QStringLiteral("UNIDADE_MEDIDA")).AsString() + QStringLiteral("  Cortesia: (")
                                  + TDM_Eventos_Client::TextoSimNao(adic.FieldByName(QStringLiteral("CORTESIA")).AsString().trimmed())
                                  + QStringLiteral(")");
            // A line of two spaces separates the items, so three items fill six lines of the memo.
            cardapio.lines << QStringLiteral("  ");
        }
    // Spacer lines are added only together with an item, so an empty memo means the order has no
    // extra menu items and the whole band is left out.
    folha.findBand(QStringLiteral("RLBandCardapio"))->visible = !cardapio.lines.isEmpty();

    ReportControl& cheques = folha.control(QStringLiteral("RLMemoCheques"));
    cheques.lines.clear();
    TClientDataSet& ch = *DMClient->cdsCheque_Externo;
    if (ch.Active())
        for (ch.First(); !ch.Eof(); ch.Next()) {
            // The cheque number is padded with zeros to six digits: 123 prints as 000123, while a
            // number of seven digits prints in full.
            cheques.lines << ch.FieldByName(QStringLiteral("lookupBanco")).AsString() + QStringLiteral("  Agência:")
                                 + ch.FieldByName(QStringLiteral("AGENCIA")).AsString() + QStringLiteral("  Conta:")
                                 + ch.FieldByName(QStringLiteral("NUM_CONTA")).AsString() + QStringLiteral("  Nº Cheque:")
                                 + QStringLiteral("%1").arg(ch.FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger(), 6, 10, QLatin1Char('0'))
                                 + QStringLiteral("  Vencimento: ") + dataCurta(ch, "VENCIMENTO") + QStringLiteral("  Valor: ")
                                 + FormatCurr(QStringLiteral("#,##0.00"), dinheiro(ch, "VALOR"));
            cheques.lines << QStringLiteral("  ");
        }
    // Without cheques only this memo is hidden; its band is not touched, unlike the extra menu
    // above.
    cheques.visible = !cheques.lines.isEmpty();
    // Locals are destroyed in reverse order, so rel is released before restaura lifts the filter
    // and the list widens again.
    rel->Preview(folha, this);
}

void TfCadBuffet_Inf_Pedido::sbAnaliseClienteClick() { MostrarAnaliseCliente(); }

void TfCadBuffet_Inf_Pedido::MostrarAnaliseCliente()
{
    // The choice shown in the combo is tested first, which spares a query when no client was
    // chosen.
    if (DBLCBoxCliente->currentText().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... \nÉ necessário selecionar o Cliente."));
        DBLCBoxCliente->setFocus();
        return;
    }
    // The order's client first: the client query set may still hold another one.
    TClientDataSet& d = *DsPrinc();
    // Without an order row the client is 0; the search then runs with that key and the test on its
    // result decides.
    const int cliente = d.Active() && !d.IsEmpty() ? d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger() : 0;
    const int emp = empresa();
    DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID_EMPRESA = ? and C.ID = ?"), {emp, cliente}),
                              SqlFragment(QStringLiteral(" Order By C.Nome ")));
    TClientDataSet& c = *DMClient->cdsConsCliente;
    // Text in the combo does not prove that the client exists in this company. When the search
    // brings no row, the user gets the same message and the focus returns to the combo.
    if (!c.Active() || c.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... \nÉ necessário selecionar o Cliente."));
        DBLCBoxCliente->setFocus();
        return;
    }
    DialogosCadastros::MostraAnaliseCliente(this, c, emp);
}

// Takes the client from the order's record and not from the combo's text. Without an order row it
// does nothing and shows no message.
void TfCadBuffet_Inf_Pedido::bbCompletarCadastroClienteClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) return;
    CompletarCadastroClienteBuffet(this, d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger());
}
