/*
 * Works out what the open instalments of one lot sale are worth today and passes the payment on to
 * the settlement dialog. DefineParcela fills the window before it is shown, FormShow reads the
 * balances, and the calculation buttons bring the chosen instalments to present value through
 * CalcularVPL. The methods share the client's receivables list, whose current row is a result for
 * some of them and something to put back for others. The start instalment, kept in its box and in
 * aPartir_, and total_, set by AtualizarSaldoRestante, steer the later steps.
 */
#include "lots/uCalcularValorPresente.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "lots/uLancamentosAReceberBaixa_LotesQuitar.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "platform/ValidateEdit.h"
#include "shell/util/uFuncoes.h"

namespace {
// The same data set serves the window that opened this one, so moving its current row shows there
// too; the walks below therefore go back to the row they found.
TClientDataSet& lista() { return *DMClient2->cdsLancamento_A_Receber; }

// Charges are added and reductions subtracted; a column the data set lacks counts as nothing. For
// example 500 of VALOR, 10 of fine, 5 of interest, 15 of discount and 200 paid leave 300. Zero or
// less means there is nothing left to collect.
Money saldoDaLinha(TClientDataSet& ds)
{
    Money s;
    for (const char* c : {"VALOR", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS", "TOTAL_HONORARIOS"})
        if (TField* f = ds.FindField(QString::fromLatin1(c))) s += f->AsMoney();
    for (const char* c : {"TOTAL_DESCONTO", "TOTAL_PAGO"})
        if (TField* f = ds.FindField(QString::fromLatin1(c))) s -= f->AsMoney();
    return s;
}

// A row of the lot sale `nota`: its number and a lot instalment ('L'), never a receipt's or a
// buffet order's of the same number.
bool daVenda(TClientDataSet& ds, const QString& nota)
{
    TField* tipo = ds.FindField(QStringLiteral("TIPO_LANCAMENTO"));
    return ds.FieldByName(QStringLiteral("NUM_NOTA")).AsString().trimmed() == nota.trimmed()
           && (!tipo || tipo->AsString().trimmed() == QLatin1String("L"));
}
}  // namespace

TfCalcularValorPresente::TfCalcularValorPresente(QWidget* parent)
    : TfLoteContratoBase(parent, QStringLiteral("fCalcularValorPresente"), QStringLiteral("Calcular o Valor Presente Liquido"))
{
    lblParcelaDe = rotulo("lblParcelaDe");
    EditSaldoRestante = numero("EditSaldoRestante", QStringLiteral("Saldo Restante a Pagar :"), 2, false);
    EditValorParcela = numero("EditValorParcela", QStringLiteral("Valor Parcela :"), 2, false);
    EditParcelaApartir = numero("EditParcelaApartir", QStringLiteral("A partir da \"Pacela\" :"), 0);
    lblSomaAPartir = rotulo("lblSomaAPartir");
    EditParcelasRestante = numero("EditParcelasRestante", QStringLiteral("Qtd. parcelas amortizar :"), 0, false);
    EditTaxaDeJuros = numero("EditTaxaDeJuros", QStringLiteral("Taxa Juros a.m. (%) :"), 6);
    EditTaxaDeIGPM = numero("EditTaxaDeIGPM", QStringLiteral("Taxa do IGP-M (%)"), 6);
    EdtIndiceIGMP = numero("EdtIndiceIGMP", QStringLiteral("Indice IGP-M :"), 6, false);
    EditVPL = numero("EditVPL", QStringLiteral("Resultado s/ IGP-M :"), 2, false);
    EditVPL_mais_IGPM = numero("EditVPL_mais_IGPM", QStringLiteral("Resultado c/ IGP-M :"), 2, false);
    cBoxQuitar_Amortizar = new QCheckBox(QStringLiteral("Quitar Todo o Lote"), PainelCampos);
    cBoxQuitar_Amortizar->setObjectName(QStringLiteral("cBoxQuitar_Amortizar"));
    cBoxQuitar_Amortizar->setChecked(true);
    form()->addRow(cBoxQuitar_Amortizar);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Calcular VPL ( Amortização )"), PainelCampos);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bbPagar = new QPushButton(QStringLiteral("Amortizar Parcelas"), PainelCampos);
    bbPagar->setObjectName(QStringLiteral("bbPagar"));
    bbImpressao = new QPushButton(QStringLiteral("Imprimir Resultado"), PainelCampos);
    bbImpressao->setObjectName(QStringLiteral("bbImpressao"));
    botoes->addWidget(BitBtn1);
    botoes->addWidget(bbPagar);
    botoes->addWidget(bbImpressao);
    form()->addRow(botoes);
    bbGravar->setText(QStringLiteral("Calcular VPL ( Quitação )"));
    connect(EditParcelaApartir, &QLineEdit::editingFinished, this, [this] { EditParcelaApartirExit(); });
    connect(EditTaxaDeIGPM, &QLineEdit::editingFinished, this, &TfCalcularValorPresente::EditTaxaDeIGPMExit);
    connect(BitBtn1, &QPushButton::clicked, this, &TfCalcularValorPresente::BitBtn1Click);
    connect(bbPagar, &QPushButton::clicked, this, &TfCalcularValorPresente::bbPagarClick);
    connect(bbImpressao, &QPushButton::clicked, this, &TfCalcularValorPresente::bbImpressaoClick);
    connect(cBoxQuitar_Amortizar, &QCheckBox::clicked, this, &TfCalcularValorPresente::cBoxQuitar_AmortizarClick);
    resize(620, 640);
}

// The order matters: aPartir_ takes the start handed over by DefineParcela as it stands, and
// AtualizarSaldoRestante then counts from that box. Each showing begins in settlement mode until a
// button says otherwise.
void TfCalcularValorPresente::FormShow()
{
    TfLoteContratoBase::FormShow();
    EditParcelaApartir->setFocus();
    MostraLote(true);
    aPartir_ = int(EditParcelaApartir->Value());
    AtualizarSaldoRestante();
    quitacao_ = true;
}

// One pass over the list gives the whole open balance, the part from the chosen start on, the
// lowest open instalment and the plan's length. Returns how many open instalments lie at or after
// the start, and 0 when the list is closed. It also pumps pending events, so slots may run before
// it returns.
int TfCalcularValorPresente::AtualizarSaldoRestante()
{
    TClientDataSet& ds = lista();
    if (!ds.Active()) return 0;
    // Kept by ID because the walk moves the current row; 0 stands for an empty list and skips the
    // Locate at the end.
    const int lembrado = ds.IsEmpty() ? 0 : ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const int aPartir = int(EditParcelaApartir->Value());
    Money aberto, financiado;
    int abertas = 0, daqui = 0, primeira = 0;
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (!daVenda(ds, iNum_Nota_Lancamento)) continue;
        // What is owed: a partly paid instalment counts its balance only.
        const Money v = saldoDaLinha(ds);
        if (!(v > Money())) continue;  // paid off
        const int p = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        // The plan's length is taken from the lowest open instalment, whatever order the rows come
        // in; with none open, total_ keeps its earlier value.
        if (abertas == 0 || p < primeira) {
            primeira = p;
            total_ = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
        }
        aberto += v;
        ++abertas;
        if (p >= aPartir) {
            financiado += v;
            ++daqui;
        }
    }
    ds.First();
    ds.EnableControls();
    EditSaldoRestante->SetValue(aberto);
    lblSomaAPartir->setText(QStringLiteral("A partir desta parcela |Saldo Financiado : ")
                            + FormatCurr(QStringLiteral("R$ #,##0.00"), financiado));
    iPrimeira_Parcela_LoteAberto = primeira;
    EditParcelasRestante->SetValue(double(daqui));
    LMensagem->setText(QStringLiteral("Calcular Valor Presente (VPL) - Parcelas : 1/ ") + QString::number(total_));
    auto dois = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // Open instalments without a gap end at the plan's last one: from 13 with 108 open, 13 + 108 -
    // 1 = 120 of 120, so no amortisation is reported. With 98 open the sum is 110, below 120, and
    // the label says that one took place.
    lblParcelaDe->setText(QStringLiteral(" Parcelas em Aberto :") + dois(primeira) + QStringLiteral(" / Parcelas restantes ") + dois(abertas)
                          + (primeira + abertas - 1 < total_ ? QStringLiteral(" | \"Já ocorreu amortização\".")
                                                            : QStringLiteral(" | \"Não ocorreu amortização\".")));
    if (lembrado) ds.Locate(QStringLiteral("ID"), lembrado);
    QCoreApplication::processEvents();
    return daqui;
}

// On success the list stays on the instalment, and the callers read its fields from there. The
// type is part of the key for the same reason daVenda checks it.
bool TfCalcularValorPresente::localiza(int parcela)
{
    return lista().Locate(QStringLiteral("NUM_NOTA;PARCELA;TIPO_LANCAMENTO"),
                          {iNum_Nota_Lancamento.trimmed().toLongLong(), parcela, QStringLiteral("L")});
}

void TfCalcularValorPresente::mensagemNaoLocalizada()
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nParcela digitada não foi localizada no Lote:") + sNumero_Lote + QStringLiteral(" Quadra: ")
                + sQuadra);
}

// With 8 as the last accepted start, typing a paid 5 shows the message, puts 8 back and returns to
// its row; the totals are left alone. An accepted start becomes the new fallback and refreshes
// them.
bool TfCalcularValorPresente::EditParcelaApartirExit()
{
    // Only an open instalment of the sale can start the operation.
    if (!localiza(int(EditParcelaApartir->Value())) || !(saldoDaLinha(lista()) > Money())) {
        mensagemNaoLocalizada();
        // The last instalment that could start it comes back into the box.
        if (aPartir_ > 0) {
            EditParcelaApartir->SetValue(double(aPartir_));
            localiza(aPartir_);
        }
        return false;
    }
    aPartir_ = int(EditParcelaApartir->Value());
    AtualizarSaldoRestante();
    return true;
}

// A percentage becomes a factor: 0.45 gives 1.0045, and 0 gives 1, which changes nothing when
// multiplied.
void TfCalcularValorPresente::EditTaxaDeIGPMExit() { EdtIndiceIGMP->SetValue(EditTaxaDeIGPM->Value() / 100.0 + 1.0); }

void TfCalcularValorPresente::CalcularVPL()
{
    TClientDataSet& ds = lista();
    // The selected row's plan length is preferred when it belongs to the sale; otherwise the one
    // from the last count of balances is used.
    int de = total_;
    if (ds.Active() && !ds.IsEmpty() && daVenda(ds, iNum_Nota_Lancamento))
        de = ds.FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
    // The present value of what each open instalment from the start owes, by the same rule
    // the settlement spreads it with: instalment p discounted de - p + 1 months.
    const int aPartir = int(EditParcelaApartir->Value());
    // Keyed by instalment, so two rows with the same number add up to one balance. With a plan of
    // 120, instalment 118 is discounted 120 - 118 + 1 = 3 months.
    std::map<int, Money> saldos;
    if (ds.Active()) {
        const TBookmark marca = ds.GetBookmark();
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            if (!daVenda(ds, iNum_Nota_Lancamento)) continue;
            const int p = ds.FieldByName(QStringLiteral("PARCELA")).AsInteger();
            const Money saldo = saldoDaLinha(ds);
            if (p >= aPartir && saldo > Money()) saldos[p] += saldo;
        }
        if (marca && ds.BookmarkValid(marca)) ds.GotoBookmark(marca);
        ds.EnableControls();
    }
    Money vpl;
    for (const Money& v : TfLancamentosAReceberBaixa_LotesQuitar::PresentesDosSaldos(de, aPartir, saldos, EditTaxaDeJuros->Value()))
        vpl += v;
    EditVPL->SetValue(vpl);
    const double indice = EdtIndiceIGMP->Value();
    // A factor of 0 means no correction, so the plain result is repeated; multiplying would give
    // zero. With 1.0045, 1000.00 becomes 1004.50.
    if (indice > 0) EditVPL_mais_IGPM->SetValue(EditVPL->AsMoney().toDouble() * indice);
    else EditVPL_mais_IGPM->SetValue(EditVPL->AsMoney());
}

void TfCalcularValorPresente::espera(const QString& texto)
{
    // The events are pumped so the notice can be painted before the calculation holds the thread.
    // The caller closes it, using the same title.
    Dialogs().ProgressShown(QStringLiteral("Pesquisa..."), texto);
    QCoreApplication::processEvents();
    if (EsperaMs > 0) QThread::msleep(EsperaMs);
}

void TfCalcularValorPresente::bbGravarClick()
{
    // Settling covers the whole open balance, so another start is replaced by the first open
    // instalment, and the Exit call brings the totals into line before the calculation.
    if (int(EditParcelaApartir->Value()) != iPrimeira_Parcela_LoteAberto) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Aviso\nPara Quitação o correto é a partir da primeira parcela em aberto até a ultima.\n"
                                   "Isso será corrido - Parcela a partir da: ")
                    + QString::number(iPrimeira_Parcela_LoteAberto));
        EditParcelaApartir->SetValue(double(iPrimeira_Parcela_LoteAberto));
        EditParcelaApartirExit();
    }
    espera(QStringLiteral("Calculando VPL - Quitação..."));
    quitacao_ = true;
    CalcularVPL();
    Dialogs().ProgressClosed(QStringLiteral("Pesquisa..."));
}

// Unlike the settlement button, this one keeps the start typed by the user; quitacao_ goes false
// and the printed heading follows it.
void TfCalcularValorPresente::BitBtn1Click()
{
    espera(QStringLiteral("Calculando VPL - Amortização..."));
    quitacao_ = false;
    CalcularVPL();
    Dialogs().ProgressClosed(QStringLiteral("Pesquisa..."));
}

void TfCalcularValorPresente::cBoxQuitar_AmortizarClick()
{
    if (!cBoxQuitar_Amortizar->isChecked()) {
        EditParcelaApartir->setReadOnly(false);
        bbPagar->setText(QStringLiteral("Amortizar Parcelas"));
        return;
    }
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    if (ConfigGerais::Texto(QStringLiteral("QUITARAMORTIZARSEMIGPM")) == QLatin1String("N")
        && (EditTaxaDeIGPM->Value() == 0 || EdtIndiceIGMP->Value() == 0)) {
        ShowMessage(QStringLiteral("Não é permitido Quitar/Amortizar sem valor de IGPM!"));
        return;
    }
    // The start is not the user's choice in a settlement, so the box is locked and set to the
    // first open instalment, and the figures are worked out again at once.
    EditParcelaApartir->setReadOnly(true);
    bbPagar->setText(QStringLiteral("Quitar o Lote"));
    EditParcelaApartir->SetValue(double(iPrimeira_Parcela_LoteAberto));
    EditParcelaApartirExit();
    CalcularVPL();
}

void TfCalcularValorPresente::bbPagarClick()
{
    if (cBoxQuitar_Amortizar->isChecked()) {
        EditParcelaApartir->SetValue(double(iPrimeira_Parcela_LoteAberto));
        EditParcelaApartirExit();
    }
    // Calculated again so the dialog receives results that fit the boxes as they are now, not
    // those of an earlier click.
    CalcularVPL();
    BringApplicationToFront();
    Dialogs().MessagePanel(QStringLiteral("AVISO - AO ESTORNAR O PAGAMENTO O PROCESSO É TODO DESFEITO !!!"),
                           QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - Quitar Lote"), 0xFFFFFF);
    // Puts the list on the starting instalment: the ID, document and client handed to the dialog
    // come from its current row.
    if (!localiza(int(EditParcelaApartir->Value()))) {
        mensagemNaoLocalizada();
        return;
    }
    TClientDataSet& ds = lista();
    const int lembrado = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    bool confirmou = false, alterado = false;
    {
        // The inner block ends the dialog's life before the outcome is handled, so its two answers
        // are copied out first.
        TfLancamentosAReceberBaixa_LotesQuitar dlg(this);
        dlg.IDUsuario = IDUsuario;
        dlg.bPagar_Baixar = true;
        dlg.bInserir = true;
        dlg.iPrimeira_Parcela_LoteAberto = iPrimeira_Parcela_LoteAberto;
        dlg.dValorParcela_Hoje = EditValorParcela->AsMoney();
        dlg.dIndiceIGPM = EdtIndiceIGMP->Value();
        dlg.dTaxaJuros = EditTaxaDeJuros->Value();
        dlg.iParcelasRestantes = int(EditParcelasRestante->Value());
        dlg.iParcela_APartir = int(EditParcelaApartir->Value());
        dlg.iParcela_De = total_;
        dlg.iNum_Nota_Lancamento = iNum_Nota_Lancamento;
        dlg.sDocumento = ds.FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString();
        dlg.iID_Lancamentos = lembrado;
        dlg.iID_Cliente = ds.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        dlg.dValor_Presente_Total = EditVPL_mais_IGPM->AsMoney();
        dlg.bQuitar = cBoxQuitar_Amortizar->isChecked();
        dlg.sQuadraLote = lblQuadra->text() + QStringLiteral("-") + lblLote->text();
        dlg.sNomeCliente = sNomeCliente;
        Dialogs().ShowModal(&dlg);
        confirmou = dlg.bConfirmar;
        alterado = dlg.bAlteradoEmOutraEstacao;
    }
    if (alterado) {
        // The figures came from instalments changed meanwhile: the opener reads them again.
        reject();
        return;
    }
    if (confirmou) {
        bConfirmar = true;
        accept();
        return;
    }
    ds.Locate(QStringLiteral("ID"), lembrado);
}

// Turns the factor back into a percentage: 1.0045 gives 0.45. A factor of 0 is caught first, since
// the formula would give -100. The factor is rounded to six decimals before the subtraction, so
// 1.00451234 gives 0.4512.
QString TfCalcularValorPresente::IndiceImpresso(double fator)
{
    if (fator == 0) return TValidateEdit::Texto(0.0, 6);
    return TValidateEdit::Texto((RoundDouble(fator, 6, Rounding::HalfAwayFromZero) - 1.0) * 100.0, 6);
}

// Nothing is recalculated here: the slip copies the texts in the boxes as they stand, and only the
// index is converted on the way. When no report is created it ends without a message.
void TfCalcularValorPresente::bbImpressaoClick()
{
    DMLoteamentoClient->SelecionarFoto_Empreendimento(id_Empreendimento, DMClient->idEmpresa_DM);
    auto rel = Relatorios::Cria<IComprovanteValorPresente>(RelatoriosEventos::kComprovanteValorPresente, this);
    if (!rel) return;
    Report& r = rel.form->RLReport();
    rel->PreencheEmpresa(r);
    auto poe = [&rel](const char* nome, const QString& texto) { rel->Rotulo(QString::fromLatin1(nome)).caption = texto; };
    poe("rlCliente", lblCliente->text());
    poe("rlQuadra", lblQuadra->text());
    poe("rlLote", lblLote->text());
    poe("rlValorParcela", EditValorParcela->text());
    poe("rlParcelasRestantes", EditParcelasRestante->text());
    poe("rlTaxaDeJuros", EditTaxaDeJuros->text());
    poe("rlResultado_s_IGPM", EditVPL->text());
    poe("rlResultado_c_IGPM", EditVPL_mais_IGPM->text());
    poe("rlIndiceIGPM", IndiceImpresso(EdtIndiceIGMP->Value()));
    poe("rlMensagem", QStringLiteral("Calaculo de Valor Presente - (VPL)-")
                          + (quitacao_ ? QStringLiteral("\"Quitação\"") : QStringLiteral("\"Amortização\"")));
    rel.form->Preview(r, this);
}

// Has to run before the window is shown, because FormShow counts the balances of
// iNum_Nota_Lancamento and starts from the instalment set here.
void TfCalcularValorPresente::DefineParcela(const Parcela& p)
{
    LMensagem->setText(p.mensagem);
    bPagar_Baixar = false;
    bInserir = false;
    id_Empreendimento = p.lote.idEmpreendimento;
    EditTaxaDeJuros->SetValue(p.taxaJuros);
    EditParcelaApartir->SetValue(double(p.parcela));
    EditParcelasRestante->SetValue(double(p.restantes));
    EditValorParcela->SetValue(p.valorParcela);
    sNomeCliente = p.nomeCliente;
    lblCliente->setText(p.lote.cliente);
    lblParcelaDe->setText(p.parcelaDe);
    sQuadra = p.lote.quadra;
    sNumero_Lote = p.lote.numeroLote;
    iNum_Nota_Lancamento = p.numNota;
    iID_Cliente = p.idCliente;
    iID_Empresa = p.idEmpresa;
    // Rate and factor are optional and set separately; one left out keeps what its box already
    // holds.
    if (p.taxaIGPM) EditTaxaDeIGPM->SetValue(*p.taxaIGPM);
    if (p.indiceIGPM) EdtIndiceIGMP->SetValue(*p.indiceIGPM);
    IDUsuario = p.idUsuario;
}
