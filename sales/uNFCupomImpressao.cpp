// The receipt on paper: the thermal receipt (its text file and the print that the closing and
// the reprint share), the receipt report in its three layouts with the client's address
// label, and the period summary of the search page.
#include "sales/uNFCupom.h"

#include <QLabel>
#include <QLineEdit>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "sales/CupomTermico.h"
#include "sales/uImpTermica.h"
#include "shell/pasMensagem.h"
#include "shell/util/uFuncoes.h"
#include "registrations/CadastroControles.h"
#include "shell/base/DBControls.h"

namespace cupom_impressao {

QString iniCaminhos() { return ProgramFile(QStringLiteral("ConfigCaminhos.ini")); }

// Runs `rotina` over every row of the dataset and puts the cursor back where it was.
template <typename F>
void percorre(TClientDataSet& ds, F rotina)
{
    if (!ds.Active()) return;
    const int rec = ds.RecNo();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) rotina(ds);
    if (rec > 0) ds.SetRecNo(rec);
    ds.EnableControls();
}

QString campo(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f ? f->AsString() : QString();
}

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
    TClientDataSet& c = *DMClient->cdsCupomFiscal;
    const QString arquivo = ArquivoCupomTermico();
    ApagarArquivoTermico(arquivo);

    TCupomTermicoDados d;
    d.troca = !ModoVenda();
    const QString ini = cupom_impressao::iniCaminhos();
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
    if (DMClient2->SelecionarLancamento_Receber_Cupom(idCupom, idCliente)) {
        percorre(*DMClient2->cdsLancamento_A_Receber, [&d](TClientDataSet& ds) {
            d.parcelas.push_back({ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), valor(ds, "VALOR"), valor(ds, "TOTAL_PAGO")});
        });
    }

    if (!DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {idCliente, DMClient->idEmpresa_DM}))) {
        // Nothing is left on disk: a receipt without its client part is not printed.
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Cliente não localizado para a impressão do comprovante!"));
        return false;
    }
    TClientDataSet& cli = *DMClient->cdsConsCliente;
    d.cliente = {campo(cli, "CNPJ"), campo(cli, "CPF"), campo(cli, "RAZAO"), campo(cli, "NOME"),
                 campo(cli, "CIDADE"), campo(cli, "UF"), campo(cli, "FONE1")};
    GravarArquivoTermico(arquivo, LinhasCupomTermica(d));
    return true;
}

bool TfNFCupom::ImprimirCupomTermico(TfrmMensagem& janela, int pausaEntreVias, int pausaFinal)
{
    try {
        janela.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de impressão do cupom."));
        janela.sLabelVias->setText(QStringLiteral("Criando Arquivo texto..."));
        janela.Show();
        if (ModeloImpressora == QLatin1String("1")) janela.sLabelVias->setText(QStringLiteral("Criando Arquivo... Impressora MP-20"));
        else if (ModeloImpressora == QLatin1String("2")) janela.sLabelVias->setText(QStringLiteral("Criando Arquivo... Impressora MP-2500"));
        else if (ModeloImpressora == QLatin1String("3")) janela.sLabelVias->setText(QStringLiteral("Criando Arquivo... Impressora DR-700"));
        if (!GerarArquivoCupomTermica()) return false;
        janela.sLabelVias->setText(QStringLiteral("Enviando Arquivo para Impressora..."));
        const QString arquivo = ArquivoCupomTermicoRelativo();
        if (!TImpTermica::EnviarArquivoParaTermica(arquivo, 1, ModeloImpressora, PortaImpressora)) return false;
        if (bDuasViasNaoFiscal) {
            Clock::Pausa(pausaEntreVias);
            BringApplicationToFront();
            if (!TImpTermica::EnviarArquivoParaTermica(arquivo, 2, ModeloImpressora, PortaImpressora)) return false;
        }
        janela.sLabelVias->setText(QStringLiteral("Impressão OK..."));
        Dialogs().ProgressShown(QStringLiteral("Mensagem"), QStringLiteral("Impressão OK..."));
        Clock::Pausa(pausaFinal);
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

void TfNFCupom::ac_reimpressaoExecute()
{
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
    janela.repaint();
    Clock::Pausa(1000);
    if (bImpressoraConfigurada) ImprimirCupomTermico(janela, 500, 2000);
    else ShowMessage(QStringLiteral("Impressora Termica não selecionada para impressão."));
}
