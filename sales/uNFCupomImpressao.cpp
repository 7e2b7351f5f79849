// The receipt on paper: the thermal receipt (its text file and the print that the closing and
// the reprint share), the receipt report in its three layouts with the client's address
// label, and the period summary of the search page.
#include "sales/uNFCupom.h"
#include "data/OndeSeDefine.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosVendas.h"
#include "sales/printing/CupomTermico.h"
#include "sales/printing/uImpTermica.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"
#include "shell/util/uFuncoes.h"
#include "formparts/CadastroControles.h"
#include "formparts/ResumoDocumentos.h"
#include "shell/base/DBControls.h"

namespace cupom_impressao {

QString iniCaminhos() { return ProgramFile(QStringLiteral("ConfigCaminhos.ini")); }

// Runs `rotina` over every row of the dataset and puts the cursor back where it was.
template <typename F>
void percorre(TClientDataSet& ds, F rotina)
{
    // A dataset that was never opened counts as having no rows, so callers need not test it first.
    // Controls stay disabled during the walk so that bound grids do not follow the cursor. An
    // empty dataset has no record number above zero to go back to, hence the test before SetRecNo.
    if (!ds.Active()) return;
    const int rec = ds.RecNo();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) rotina(ds);
    if (rec > 0) ds.SetRecNo(rec);
    ds.EnableControls();
}

// A field the dataset does not have reads as an empty text instead of raising an error, unlike
// FieldByName as used for the fields a receipt cannot do without.
QString campo(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f ? f->AsString() : QString();
}

// A missing field and a null one both read as zero, so sums and formatted columns need no test of
// their own.
Money valor(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

}  // namespace cupom_impressao

using namespace cupom_impressao;

// ------------------------------------------------------------------ thermal receipt

bool TfNFCupom::GerarArquivoCupomTermica(const QString& /*pArquivo: the path is always the same*/)
{
    // Collects the data from the datasets and from the labels of the form into one structure, and
    // only then has the lines built and written. The receipt must therefore be the one shown: the
    // discount, exchange, change and total texts are taken from the screen as they stand, not
    // worked out again from the rows.
    TClientDataSet& c = *DMClient->cdsCupomFiscal;
    const QString arquivo = ArquivoCupomTermico();
    // The previous receipt goes first. Its path is the same for each receipt, so a failure further
    // down would otherwise leave the old text there to be sent to the printer as if it were this
    // one.
    ApagarArquivoTermico(arquivo);

    TCupomTermicoDados d;
    d.troca = !ModoVenda();
    const QString ini = cupom_impressao::iniCaminhos();
    // Reads the keys Cabecalho1 to Cabecalho5 in that order. The list always gets five entries, so
    // the position of a header line does not depend on which keys are filled.
    for (int i = 1; i <= 5; ++i) d.cabecalho << LerValorIni(ini, QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i));
    d.rodape = LerValorIni(ini, QStringLiteral("RodapeCupom"), QStringLiteral("Rodape1"));
    d.idCupom = campo(c, "IDCUPOM");
    d.data = c.FieldByName(QStringLiteral("DATA")).AsDate();
    TField* hora = c.FindField(QStringLiteral("HORA"));
    d.hora = hora ? hora->DisplayText() : QString();
    d.formaPagamento = dblFormaPagamento ? dblFormaPagamento->currentText() : QString();
    percorre(*DMClient->cdsCupomItemRel, [&d](TClientDataSet& ds) {
        d.itens.push_back({ds.FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger(), campo(ds, "DESCRICAOECF"),
                           valor(ds, "QUANTIDADE"), valor(ds, "xPrecoMascara"), valor(ds, "xSubTotal")});
    });
    d.desconto = lblDesconto->text();
    d.trocas = edtTotalTroca->text();
    d.vendedor = dblID_Vendedor ? dblID_Vendedor->currentText() : QString();
    percorre(*DMClient->cdsCupomPagamento, [&d](TClientDataSet& ds) {
        d.pagamentos.push_back({campo(ds, "lookTipoPagamento"), valor(ds, "VALOR")});
    });
    d.troco = lblTroco->text();
    d.total = lblValorTotal->text();

    const int idCupom = c.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
    const int idCliente = c.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    // The instalments are looked up by receipt and client together. When the lookup gives none,
    // the list stays empty and the receipt is still printed.
    if (DMClient2->SelecionarLancamento_Receber_Cupom(idCupom, idCliente)) {
        percorre(*DMClient2->cdsLancamento_A_Receber, [&d](TClientDataSet& ds) {
            d.parcelas.push_back({ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), valor(ds, "VALOR"), valor(ds, "TOTAL_PAGO")});
        });
    }

    // The client is looked up again by id and company because the client query dataset is shared
    // and may hold another client's row at this point. The fields copied below come from the row
    // this call leaves there.
    if (!DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {idCliente, DMClient->idEmpresa_DM}))) {
        // Nothing is left on disk: a receipt without its client part is not printed.
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Cliente não localizado para a impressão do comprovante!"));
        return false;
    }
    TClientDataSet& cli = *DMClient->cdsConsCliente;
    d.cliente = {campo(cli, "CNPJ"), campo(cli, "CPF"), campo(cli, "RAZAO"), campo(cli, "NOME"),
                 campo(cli, "CIDADE"), campo(cli, "UF"), campo(cli, "FONE1")};
    // Writing comes last, after the client was found, so true means that a complete file exists.
    // Both printing routes rely on that answer before they send anything.
    GravarArquivoTermico(arquivo, LinhasCupomTermica(d));
    return true;
}

// Gives true only after the requested copies were sent. The window belongs to the caller, which
// also hides it. The two pauses are parameters so that each caller sets its own rhythm: the
// reprint uses 500 between copies and 2000 at the end.
bool TfNFCupom::ImprimirCupomTermico(TfrmMensagem& janela, int pausaEntreVias, int pausaFinal)
{
    try {
        janela.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de impressão do cupom."));
        janela.sLabelVias->setText(QStringLiteral("Criando Arquivo texto..."));
        janela.Show();
        // Only the label depends on the model here; any value other than 1, 2 or 3 keeps the text
        // set just before. The model itself travels on to the sender together with the port.
        if (ModeloImpressora == QLatin1String("1")) janela.sLabelVias->setText(QStringLiteral("Criando Arquivo... Impressora MP-20"));
        else if (ModeloImpressora == QLatin1String("2")) janela.sLabelVias->setText(QStringLiteral("Criando Arquivo... Impressora MP-2500"));
        else if (ModeloImpressora == QLatin1String("3")) janela.sLabelVias->setText(QStringLiteral("Criando Arquivo... Impressora DR-700"));
        // The generator has already told the user about a missing client, so this exit adds no
        // message of its own.
        if (!GerarArquivoCupomTermica()) return false;
        janela.sLabelVias->setText(QStringLiteral("Enviando Arquivo para Impressora..."));
        const QString arquivo = ArquivoCupomTermicoRelativo();
        if (!TImpTermica::EnviarArquivoParaTermica(arquivo, 1, ModeloImpressora, PortaImpressora)) return false;
        // The second copy is the same file sent again with copy number 2; nothing is generated
        // anew, so both copies carry identical data. If the second sending fails the result is
        // false although the first copy was sent.
        if (bDuasViasNaoFiscal) {
            Clock::Pausa(pausaEntreVias);
            BringApplicationToFront();
            if (!TImpTermica::EnviarArquivoParaTermica(arquivo, 2, ModeloImpressora, PortaImpressora)) return false;
        }
        janela.sLabelVias->setText(QStringLiteral("Impressão OK..."));
        Dialogs().ProgressShown(QStringLiteral("Mensagem"), QStringLiteral("Impressão OK..."));
        Clock::Pausa(pausaFinal);
        // An abort ends the routine quietly. The other two kinds of exception are shown to the
        // user first and then fall through to the false at the end, so no exception derived from
        // them or from the standard one reaches the caller.
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rErro no processo de Impressão termica selecionada.\rErro :") + e.message());
    } catch (const std::exception& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rErro no processo de Impressão termica selecionada.\rErro :")
                    + QString::fromUtf8(e.what()));
    }
    return false;
}

// The closing's copy `via`: copy 1 writes the file first (a missing client has said so and
// prints nothing); the sender shows the port's message and gives false when not printed.
bool TfNFCupom::EnviarCupomParaTermica(int via)
{
    if (via <= 1 && !GerarArquivoCupomTermica()) return false;
    return TImpTermica::EnviarArquivoParaTermica(ArquivoCupomTermicoRelativo(), via, ModeloImpressora, PortaImpressora);
}

void TfNFCupom::ac_reimpressaoExecute()
{
    // Two datasets are checked in turn: the search list must have a row, and the receipt dataset
    // must hold a receipt marked as validated. The printing itself reads the receipt dataset, not
    // the list.
    TClientDataSet& lista = *DMClient->cdsCupomRel;
    if (!lista.Active() || lista.IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser alterado."));
        return;
    }
    TClientDataSet& c = *DMClient->cdsCupomFiscal;
    const bool validado = c.Active() && !c.IsEmpty() && campo(c, "VALIDADO").trimmed() == QLatin1String("S");
    if (!validado) {
        ShowMessage(QStringLiteral("Atenção...\rCupom não está válidado, não pode ser reimpresso."));
        return;
    }
    // Hides the window and brings the application forward on each way out, including an exception.
    // The guard has to be declared after the window it points to: locals are destroyed in reverse
    // order, so the window still exists when the destructor uses it.
    struct Fim {
        TfrmMensagem* j;
        ~Fim()
        {
            j->hide();
            BringApplicationToFront();
        }
    };
    TfrmMensagem janela(this);
    Fim fim{&janela};
    janela.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de reimpressão."));
    janela.sLabelVias->setText(QStringLiteral("executando..."));
    janela.sLabel009Mens->setText(QStringLiteral("*"));
    janela.Show();
    // An explicit repaint draws the texts at once instead of leaving them for a later pass of the
    // event loop, which the pause below would delay.
    janela.repaint();
    Clock::Pausa(1000);
    if (bImpressoraConfigurada) ImprimirCupomTermico(janela, 500, 2000);
    else ShowMessage(ComOndeSeDefine(QStringLiteral("Impressora Termica não selecionada para impressão."),
                                    QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Defina")));
}

// ------------------------------------------------------------------ report print

void TfNFCupom::ac_imprimirExecute()
{
    // An id of zero means that no receipt was found. On the entry page the receipt comes from the
    // form's own dataset, elsewhere from the current row of the search list; an empty source
    // leaves the zero, which the test below turns into a message.
    int id = 0;
    QDate data;
    if (NaPaginaCadastro()) {
        TClientDataSet& c = *DMClient->cdsCupomFiscal;
        if (c.Active() && !c.IsEmpty() && !campo(c, "IDCUPOM").trimmed().isEmpty()) {
            id = c.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
            data = c.FieldByName(QStringLiteral("DATA")).AsDate();
        }
    } else {
        TClientDataSet& l = *DMClient->cdsCupomRel;
        if (l.Active() && !l.IsEmpty()) {
            id = l.FieldByName(QStringLiteral("IDCUPOM")).AsInteger();
            data = l.FieldByName(QStringLiteral("DATA")).AsDate();
        }
    }
    TDMRelClient& rel = RelClient();
    // The zero test comes first so that the query is not run without a receipt. The query is also
    // limited to the current company, so a receipt belonging to another one ends in the same
    // message.
    if (id == 0 || !rel.SelecionaRelCupomItemPorCupom(id, DMClient->idEmpresa_DM)) {
        ShowMessage(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    // Choice 1, the masked layout, is fixed when bVisao_Comercial is set, and no question is asked
    // then. Otherwise the position in the list below is the answer: 0 full, 1 masked, 2
    // administrative, 3 address label. Reordering the captions means reordering the cases of the
    // switch. A negative answer ends the step.
    int escolha = 1;
    if (!DMClient->bVisao_Comercial) {
        escolha = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Impressão Comercial OK"), QStringLiteral("Impressão Comercial ???"),
                                                     QStringLiteral("Impressão Administrativa"), QStringLiteral("Etiqueta de remessa")},
                                              0);
        if (escolha < 0) return;
    }
    DMClient->SelecionaCupomItem(id, DMClient->UsarDescr_Longa_Cupom);
    DMClient->SelecionaCupomPagamentos(id);

    // Gives an empty result when the report cannot be created, and the step then ends without a
    // preview.
    const auto relatorio = Relatorios::Cria<IRelCupom>(QStringLiteral("TfRelCupom"), this);
    if (!relatorio) return;
    IRelCupom& r = *relatorio;
    // The first entry is the heading of the block, so the memo shows it even when there are no
    // payments. The list of instalments below is built in the same way.
    QStringList pagamentos{QStringLiteral("Tipo de Pagamento :")};
    percorre(*DMClient->cdsCupomPagamento, [&pagamentos](TClientDataSet& ds) {
        pagamentos << campo(ds, "lookTipoPagamento") + QStringLiteral(" -- ") + FormatCurr(QStringLiteral("#,##0.00"), valor(ds, "VALOR"));
    });
    QStringList faturas{QStringLiteral("Vencimento  Parcela   Valor  ")};
    TClientDataSet& rc = *rel.cdsRelCupomItem;
    const int cliente = rc.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    if (DMClient2->SelecionarLancamento_Receber_Cupom(id, cliente)) {
        percorre(*DMClient2->cdsLancamento_A_Receber, [&faturas](TClientDataSet& ds) {
            // One line for each instalment, with the number and the count padded to two digits:
            // instalment 1 of 3 for 150 gives the due date followed by 01/03 and the amount with
            // two decimals.
            faturas << ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" | ")
                           + FormatFloat(QStringLiteral("00"), ds.FieldByName(QStringLiteral("PARCELA")).AsInteger()) + QLatin1Char('/')
                           + FormatFloat(QStringLiteral("00"), ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger())
                           + QStringLiteral(" | ") + FormatCurr(QStringLiteral("R$ #,##0.00"), valor(ds, "VALOR"));
        });
    }
    const bool troca = !ModoVenda();
    // Fills the company block of one layout. The controls of the masked layout have the names of
    // the full one with an M at the end, so the suffix selects the set: rlEndereco becomes
    // rlEnderecoM. A control added to one layout needs its twin in the other.
    auto empresa = [&r](const QString& layout, const QString& s) {
        r.Texto(layout, QStringLiteral("rlRazaoSocial") + s, TfFormBaseRelatorio::CampoEmpresa(QStringLiteral("RAZAOSOCIAL")));
        r.Texto(layout, QStringLiteral("rlNomeFantasia") + s, TfFormBaseRelatorio::CampoEmpresa(QStringLiteral("NOMEFANTASIA")));
        auto e = [](const char* c) { return TfFormBaseRelatorio::CampoEmpresa(QString::fromLatin1(c)); };
        r.Texto(layout, QStringLiteral("rlEndereco") + s,
                e("ENDERECO") + QStringLiteral("  Nº ") + e("ENDERECONUM") + QStringLiteral("  ") + e("BAIRRO") + QStringLiteral("  CEP:")
                    + e("CEP") + QStringLiteral("  ") + e("CIDADE") + QStringLiteral(" -") + e("UF"));
        r.Texto(layout, QStringLiteral("rlEmailFone") + s, e("EMAIL1") + QStringLiteral(" Fone:") + e("FONE1"));
    };
    switch (escolha) {
    case 0:
    case 1: {
        const QString layout = escolha == 0 ? QStringLiteral("RLReport") : QStringLiteral("RLReportMascarado");
        const QString s = escolha == 0 ? QString() : QStringLiteral("M");
        // Only an exchange replaces the title text; for a sale the layout keeps the caption it was
        // designed with.
        if (troca)
            r.Texto(layout, escolha == 0 ? QStringLiteral("RLTexto") : QStringLiteral("RLTextoMascarado"),
                    QStringLiteral("Cupom de Troca -- ( Não é um Documento Fiscal )"));
        empresa(layout, s);
        r.Linhas(layout, QStringLiteral("RLMemoPagamentos") + s, pagamentos);
        r.Linhas(layout, QStringLiteral("RLMemoFatura") + s, faturas);
        relatorio.form->Preview(layout, this);
        break;
    }
    // The administrative layout gets payments and instalments but no company block.
    case 2:
        if (troca)
            r.Texto(QStringLiteral("RLReportAdmin"), QStringLiteral("RLTextoAdmin"),
                    QStringLiteral("Análise Administrativa do Cupom de Troca -- ( Não é um Documento Fiscal )"));
        r.Linhas(QStringLiteral("RLReportAdmin"), QStringLiteral("RLMemoPagamentosAdm"), pagamentos);
        r.Linhas(QStringLiteral("RLReportAdmin"), QStringLiteral("RLMemoFaturaAdm"), faturas);
        relatorio.form->Preview(QStringLiteral("RLReportAdmin"), this);
        break;
    case 3:
        // The label depends on a general setting as well as on the choice: with any value other
        // than S the choice ends without output.
        if (ConfigGerais::Texto(QStringLiteral("IMPRIMIR_ETIQUETA_NFCUPOM")).trimmed() == QLatin1String("S")) ImprimirEtiquetaCliente(cliente);
        break;
    default:
        break;
    }
}

void TfNFCupom::ImprimirEtiquetaCliente(int iID_Cliente)
{
    // A client the label query does not find ends the step without a message, and so does a label
    // report that cannot be created.
    if (!RelClient().SelecionaClienteEtiqueta(iID_Cliente)) return;
    const auto etiqueta = Relatorios::Cria(QStringLiteral("TRelEtiquetasNFCupom"), this);
    if (etiqueta) etiqueta->Preview(etiqueta->RLReport(), this);
}

// ------------------------------------------------------------------ period summary

void TfNFCupom::sbRelResumoPeriodoClick()
{
    // The search page can also search by fields. The summary prints a date range in its heading,
    // so it is refused unless the list was asked for by period.
    if (!rbPeriodo->isChecked()) {
        ShowMessage(QStringLiteral("Atenção...\rRelatório para consulta do tipo Período e não Campos."));
        return;
    }
    TClientDataSet& lista = *DMClient->cdsCupomRel;
    if (!lista.Active() || lista.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    // These dates serve the heading only. The payments are limited by the receipts in the list,
    // not by this range.
    const QDate inicio = dtpInicio->date(), fim = dtpFinal->date();
    const auto rel = Relatorios::Cria(QStringLiteral("TfRelCupomResumidoPeriodo"), this);
    if (!rel) return;
    Report& r = rel->RLReport();
    {
        // The progress-window program for the scope (started and ended through the shared hooks).
        struct Espera {
            // Each hook is a callable that may not be set, so it is tested before the call. The
            // object lives until the end of the inner block, which ends the wait before the
            // preview opens.
            Espera() { if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()(); }
            ~Espera() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); }
        } espera;
        Clock::Pausa(200);
        const QString periodo = inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
        if (ModoVenda()) {
            r.control(QStringLiteral("RLPeriodo")).caption = QStringLiteral("Período de Venda : ") + periodo;
            r.control(QStringLiteral("rlTitulo")).caption = QStringLiteral("Relatório de Cupom de Venda Resumido");
        } else {
            r.control(QStringLiteral("RLPeriodo")).caption = QStringLiteral("Período da Troca : ") + periodo;
            r.control(QStringLiteral("rlTitulo")).caption = QStringLiteral("Relatório de Cupom de Troca Resumido");
        }
        QStringList tipos{QStringLiteral("     Tipo de Pagamento ")}, valores{QStringLiteral("   Valor ")};
        // The payments of the listed receipts (the list's filters included).
        if (DMClient->SelecionaCupomPagamentosPeriodo(
                QDate(), QDate(),
                SqlFragment(QStringLiteral(" and CU.ID_EMPRESA = ? and CU.TIPO_OPERACAO = ?"), {DMClient->idEmpresa_DM, ModoCupom()})
                    + historico_cliente::DocumentosDaLista(&lista, "IDCUPOM", QStringLiteral("CU.IDCUPOM")),
                false, false)) {
            percorre(*DMClient->sds_Con_2Camadas, [&](TClientDataSet& ds) {
                // Forty dots are appended before the text is brought to 35 characters, so even an
                // empty description has enough to fill the column and lead the eye to its amount.
                tipos << CompletarTexto(campo(ds, "DESCRICAO") + QString(40, QLatin1Char('.')), 35);
                valores << CompletarTexto(FormatCurr(QStringLiteral("R$ #,##0.00"), valor(ds, "VALORPAGTO")), 18);
            });
        }
        // Names and amounts go to two separate memos and line up only by position. Both lists
        // start with a heading and grow by one entry in each step of the walk; an entry added to
        // one alone would shift the amounts.
        r.control(QStringLiteral("RLMemo")).lines = tipos;
        r.control(QStringLiteral("RLMemoValor")).lines = valores;
    }
    rel->Preview(r, this);
}
