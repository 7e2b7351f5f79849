// The invoice form's NF-e side: emission (normal and contingency), cancellation, voiding,
// DANFE and correction-letter views, the correction-letter tab and its sending, preview,
// verification and the TXT for integration. The form never speaks to the tax authority: it
// fills one of the two processing windows, shows it, reads its results and records them on
// the note, in the number sequence and in the stored-XML table.
#include "fiscal/StatusNFe.h"
#include "fiscal/uNotaFiscal.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "data/NumeracaoSobTrava.h"
#include "data/TomaRegistro.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "fiscal/EmissaoNFe.h"
#include "fiscal/IntegradorFiscalProprio.h"
#include "fiscal/PainelCartaCorrecao.h"
#include "fiscal/NotaFiscalNFe.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Cursor.h"
#include "platform/IniFile.h"
#include "shell/base/DBControls.h"
#include "shell/util/uFuncoes.h"
#include "platform/Money.h"
#include "sales/rules/NFCupomFiscal.h"
#include "sales/rules/NFCupomRotinas.h"

namespace nf_emissao {

namespace nfe = NotaFiscalNFe;
using namespace EmissaoNFe;

// The helpers below read and write through this shared dataset instead of being handed a note.
// Whatever reloads it, such as SelecionaNotaFiscalID, changes what the next campo() or inteiro()
// returns, so a value needed across a reload has to be copied first.
TClientDataSet& notaNFe() { return *DMClient->cdsNotaFiscal; }
TClientDataSet& cartasNota() { return *DMClient->cdsNotaFiscalCCE; }

bool temNota()
{
    // An open dataset without rows counts as no note. The form's handlers test this before they
    // read fields or open a window.
    TClientDataSet& n = notaNFe();
    return n.Active() && !n.IsEmpty();
}

QString campo(const char* nome) { return CampoDe(notaNFe(), nome); }
// A blank or non-numeric column reads as 0, so an absent value and a stored 0 look the same here.
// Where the difference matters, as with FRETE_POR_CONTA, the text itself has to be compared.
int inteiro(const char* nome) { return campo(nome).trimmed().toInt(); }
Money dinheiro(const char* nome)
{
    // No note, a missing column and a null all give the default Money, so the totals can be filled
    // without a test for each column. The caller cannot tell these cases from a stored zero.
    TField* f = temNota() ? notaNFe().FindField(QString::fromLatin1(nome)) : nullptr;
    return f && !f->IsNull() ? f->AsMoney() : Money();
}
QDate dataEmissao()
{
    TField* f = temNota() ? notaNFe().FindField(QStringLiteral("DATA_EMISSAO")) : nullptr;
    return f ? f->AsDate() : QDate();
}

// An amount as the window takes it: a point and `decimais` places.
QString formata(Money m, int decimais)
{
    // toSqlText is asked for four places at most and the rest is filled with zeros. For 12.5 and 8
    // places it gives 12.5000 and four zeros are added: 12.50000000. With 2 places nothing is
    // added.
    QString t = m.toSqlText(decimais > 4 ? 4 : decimais);
    if (decimais > 4) t += QString(decimais - 4, QLatin1Char('0'));
    return t;
}
// Goes through the two-place text, so the floating-point value is the nearest one to the rounded
// amount. Add amounts as Money and convert the sum, not the other way round.
double duplo(Money m) { return m.toSqlText(2).toDouble(); }

// The search list's row of the note shows what the note now holds (the list is not written).
void refleteNaLista()
{
    TClientDataSet& l = *DMClient->cdsNotaFiscalRel_Resumido;
    // A row the operator is editing in the list is left alone, because the Edit and Post below
    // would post that edit too.
    if (!l.Active() || !temNota() || EmEdicao(l)) return;
    const QVariant id = notaNFe().FieldByName(QStringLiteral("ID")).Value();
    // The selected row is remembered before the search. When the note is not in the list, the
    // selection is put back on that row, so saving a note does not move the operator's place.
    const QVariant atual = l.IsEmpty() ? QVariant() : l.FieldByName(QStringLiteral("ID")).Value();
    if (!l.Locate(QStringLiteral("ID"), id)) {
        if (atual.isValid()) l.Locate(QStringLiteral("ID"), atual);
        return;
    }
    // Asked before the Edit, because the Post itself adds a change. With nothing pending before,
    // the change log is merged and this display-only change never counts as something to save.
    // With other changes pending, a merge would make those look saved too, so it is not done.
    const bool semAlteracoes = l.ChangeCount() == 0;
    l.Edit();
    // A column that either dataset lacks is skipped, so the list's query may carry fewer columns
    // than the note.
    for (const char* c : {"NUMERO", "SERIE", "NFE_SITUACAO", "CHAVE_ACESSO", "DIGITO_CHAVE_ACESSO", "STATUS_NOTA"})
        if (TField* f = l.FindField(QString::fromLatin1(c)))
            if (TField* n = notaNFe().FindField(QString::fromLatin1(c))) f->SetValue(n->Value());
    l.Post();
    if (semAlteracoes) l.MergeChangeLog();
}

// Puts the note in edit state, lets `alterar` set its fields, posts and applies; false when
// the database refused it (the reconcile handler said why).
template <typename F>
bool gravarNota(F alterar)
{
    // An edit already open is carried on, so whatever the operator had changed is posted and
    // applied together with the fields set by `alterar`. When the database refuses, the change
    // stays pending in the dataset: the caller has to cancel it and read the note again, as
    // `recusado` and the cancellation do.
    TClientDataSet& ds = notaNFe();
    if (!EmEdicao(ds)) ds.Edit();
    alterar(ds);
    ds.Post();
    if (ds.ApplyUpdates(0) > 0) return false;
    refleteNaLista();
    return true;
}

// The note as the shared emission records it; `f` brings the form's buttons up to date.
EmissaoNFe::Documento documento(TfNotaFiscal* f = nullptr)
{
    EmissaoNFe::Documento d;
    d.ds = &notaNFe();
    d.gravar = [](const std::function<void(TClientDataSet&)>& alterar) { return gravarNota(alterar); };
    d.recusado = [] {
        // The identifier is read before CancelUpdates, so the reload does not depend on what the
        // dataset shows once the pending changes are dropped. The list follows last, from the note
        // as reloaded.
        const int id = inteiro("ID");
        notaNFe().CancelUpdates();
        DMClient->SelecionaNotaFiscalID(id);
        refleteNaLista();
    };
    // Without a form the screen callback stays empty. The key recorded before the sending uses it
    // that way, as it may run with no form at hand.
    if (f) d.atualizaTela = [f] { f->AtualizarSituacaoTela(); };
    d.onde = QStringLiteral("na nota");
    return d;
}

// The signed note's key goes onto the note before the note is sent, so that whatever becomes
// of the answer "Verificar NF-e" asks the authority for this very note.
bool gravarChaveAntesDoEnvio(const QString& chave)
{
    // A request the web server refused: the key stays, the next emission writes its own.
    const auto [c, digito] = nfe::DivideChave(chave);
    // The key is stored in two columns, body and check digit, and chaveCompleta() joins them
    // again. Both have to be written together, or the joined key belongs to no note.
    return EmissaoNFe::GravaChave(documento(), chave, c, digito);
}

// Only an "S" makes the note an outgoing one. Any other content, a blank included, is treated as
// an entry.
bool entrada() { return campo("TIPO_OPERACAO").trimmed() != QLatin1String("S"); }
// A complete key has 44 characters. The emissions use that length to tell a usable key from a
// blank or partial one before they pass it to a window.
QString chaveCompleta() { return campo("CHAVE_ACESSO").trimmed() + campo("DIGITO_CHAVE_ACESSO").trimmed(); }

void aviso(const QString& t)
{
    BringApplicationToFront();
    ShowMessage(t);
}

const QString kSerieInvalida = QStringLiteral("Atenção...\rNúmero de série inválido ou inexistente.");
const QString kCartaEnviada =
    QStringLiteral("Atenção...\rEssa Carta de Correção já foi enviada a Sefaz, não pode ser alterada nem excluída.");

template <typename J>
Resultado mostrar(std::unique_ptr<J>& janela, J*& global)
{
    // The owning pointer goes by reference together with the program-wide pointer for that kind of
    // window. No caller here touches the window after this call: what is needed from it comes back
    // in the Resultado.
    return EmissaoNFe::Mostrar(janela, global);
}

// The number step of the emission and the preview.
struct Numero {
    // While this is false the route must stop; the operator has already had the message or has
    // answered No.
    bool ok = false;
    // True only for a number taken in this very run. emitirPacote reads it to decide whether the
    // key already on the note may go with the number again.
    bool novo = false;
    QString numero, serie;
};

// With a number on the note: the question (Yes keeps it; No stops, with its message when the
// series edit is empty). Without: a new number of `serieNova`, taken, recorded in the sequence
// and written into the note in one step.
Numero definirNumero(TfNotaFiscal& f, const QString& serieNova, bool semSerieAvisa)
{
    Numero r;
    const QString numero = campo("NUMERO").trimmed();
    // The form's series edit is used only to decide whether a message is due. A kept number goes
    // with the series stored on the note, and a new one with the series NumeraNota returns.
    const QString serieEdit = f.DBEditSerie ? f.DBEditSerie->text().trimmed() : campo("SERIE").trimmed();
    if (!numero.isEmpty()) {
        const QString pergunta = QStringLiteral("Nota já com nº \"") + numero + QStringLiteral("\" NF-e informado.\r") +
                                 QStringLiteral("Selecione \"SIM\" para continuar com o mesmo numero.");
        if (MessageDlg(pergunta, MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes) {
            r.ok = true;
            r.numero = numero;
            r.serie = campo("SERIE").trimmed();
            return r;
        }
        if (serieEdit.isEmpty()) aviso(kSerieInvalida);
        return r;
    }
    // The emissions pass the series edit both as the new series and as a required field. The
    // previews pass the configured series and `false`, so an empty edit does not stop them, but an
    // empty configured series does.
    if ((semSerieAvisa && serieEdit.isEmpty()) || serieNova.trimmed().isEmpty()) {
        aviso(kSerieInvalida);
        return r;
    }
    try {
        // An open edit is not yet in the change log, so it is posted before HasChanges is asked.
        // Without the Post the operator's last edits would be missing from the database when
        // NumeraNota writes to the same row.
        TClientDataSet& ds = notaNFe();
        // Pending changes go first, so that the note is in the database as shown.
        if (EmEdicao(ds)) ds.Post();
        // Written only over the note as this station read it; refused (the reconcile handler said
        // why, the note shown as stored): no number is taken.
        if (ds.HasChanges() && ds.ApplyUpdatesComoLido(0) > 0) return r;
        // The number is taken through the server connection and not through the dataset, which is
        // why the dataset is written afterwards to match. An exception from here leaves `ok` false
        // and ends the route.
        const nfe::NumeroNota n = nfe::NumeraNota(DMServer->Conexao(), inteiro("ID_EMPRESA"), inteiro("ID"), serieNova);
        // The dataset shows what the database now holds.
        gravarNota([&](TClientDataSet& c) {
            DefineCampo(c, "NUMERO", n.numero);
            DefineCampo(c, "SERIE", n.serie);
        });
        r.numero = n.numero;
        r.serie = n.serie;
    } catch (const nfe::ENotaAlterada& e) {
        // Numbered at another station meanwhile: the note is shown as it now is, nothing taken.
        aviso(e.message());
        DMClient->SelecionaNotaFiscalID(inteiro("ID"));
        return r;
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        return r;
    }
    r.ok = true;
    r.novo = true;
    return r;
}

// A number already authorised on this or another document stops every sending route.
bool jaTransmitido()
{
    // Both emissions call this before definirNumero, so it tests the number the note came with and
    // not one taken in this run.
    const QString numero = campo("NUMERO").trimmed();
    const QString serie = campo("SERIE").trimmed();
    // Without a number or series the number step stops the route with its own message.
    if (numero.isEmpty() || serie.isEmpty()) return false;
    if (!DMClient->VerificaNumeroSerieJaTransmitidos(numero, serie)) return false;
    aviso(kJaTransmitido);
    return true;
}

// TIPO_NOTA for the NF-e settings; a return CFOP makes it 4 where asked.
void processoEmissao(bool devolucaoPelaCfop)
{
    // Emission through the integrator and its preview ask for the CFOP rule. Cancelling, voiding,
    // verification and letters pass false and go by TIPO_NOTA alone. The call comes before the
    // window is shown.
    EmissaoNFe::FinalidadeEmissao(inteiro("TIPO_NOTA"), campo("ID_CFOP"), devolucaoPelaCfop);
}

// The routines that hand the note's data to the fiscal-pack window.
enum class Rotina { Emissao, Contingencia, Previa, Verificacao, Txt };

// Whether the note is paid in instalments, as the form shows it.
bool aPrazoNaTela(const TfNotaFiscal& f) { return f.cBoxTipoFormaPagamento->currentText().trimmed() == QLatin1String("A Prazo"); }

// Fills the instalments. Emission, contingency and verification do so only for a note paid in
// instalments; preview and TXT do so whatever the payment form.
void preencheCobranca(bool aPrazo, P& j, Rotina r)
{
    if (r != Rotina::Previa && r != Rotina::Txt && !aPrazo) return;
    // Emptied before the next tests, so a note without an identifier or without payables leaves no
    // instalments in the window.
    Esvazia(j.cdsCobranca);
    if (campo("ID").trimmed().isEmpty()) return;
    TClientDataSet& p = *DMClient2->cdsLancamento_A_Pagar;
    // The TXT takes the payables already loaded. The other routines select them by number, series,
    // supplier and company, which replaces what the shared payables dataset held.
    if (r == Rotina::Txt) {
        // The payables the tab shows.
        if (!p.Active() || p.IsEmpty()) return;
    } else if (!DMClient2->SelecionarLancamento_Pagar_Notas(campo("NUMERO"), campo("SERIE"), inteiro("ID_FORNECEDOR"),
                                                            DMClient->idEmpresa_DM)) {
        return;
    }
    const bool pelaNota = r == Rotina::Previa || r == Rotina::Txt;
    // The document number of an instalment starts with the note's ID in the preview and the TXT
    // and with its number elsewhere, padded to eight digits. Note number 1234 with instalment 2
    // gives 00001234-002.
    const QString prefixo = QStringLiteral("%1").arg(pelaNota ? campo("ID").trimmed().toLongLong() : campo("NUMERO").trimmed().toLongLong(),
                                                     8, 10, QLatin1Char('0'));
    for (p.First(); !p.Eof(); p.Next()) {
        const Money valor = p.FieldByName(QStringLiteral("VALOR")).AsMoney();
        // Payables of zero or less are no instalments and are left out. The others keep their own
        // PARCELA, so the numbers passed on may have gaps.
        if (!(valor > Money())) continue;
        const int parcela = p.FieldByName(QStringLiteral("PARCELA")).AsInteger();
        EmissaoNFe::AcrescentaParcela(j, parcela, p.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), valor,
                                      prefixo + QStringLiteral("-") + QStringLiteral("%1").arg(parcela, 3, 10, QLatin1Char('0')));
    }
}

// Copies the import declarations of the note's items and, for each, its additions. A note without
// declarations returns before the window's two tables are touched.
void preencheImportacao(P& j)
{
    if (!DMClient->SelecionaNotaFiscal_Item_DI(inteiro("ID"))) return;
    TClientDataSet& di = *DMClient->cdsNotaFiscal_Item_DI;
    Esvazia(j.cdsDecImportacao);
    Esvazia(j.cdsAdicao);
    // A column the query does not bring gives an invalid value instead of an error.
    const auto de = [](TClientDataSet& ds, const char* nome) {
        TField* f = ds.FindField(QString::fromLatin1(nome));
        return f ? f->Value() : QVariant();
    };
    for (di.First(); !di.Eof(); di.Next()) {
        j.cdsDecImportacao.Append();
        DefineCampo(j.cdsDecImportacao, "nDI", de(di, "NUM_DI"));
        DefineCampo(j.cdsDecImportacao, "dDI", de(di, "DATA_REGISTRO"));
        DefineCampo(j.cdsDecImportacao, "xLocDesemb", de(di, "LOCAL_DESEMBARACO"));
        DefineCampo(j.cdsDecImportacao, "UFDesemb", de(di, "UF_DESEMBARACO"));
        // A value that reads as a date is handed over as day/month/year text, with two digits for
        // day and month. Anything else, a null included, goes as it is.
        const QVariant desemb = de(di, "DATA_DESEMBARACO");
        DefineCampo(j.cdsDecImportacao, "dDesemb",
                    desemb.toDate().isValid() ? desemb.toDate().toString(QStringLiteral("dd/MM/yyyy")) : desemb);
        DefineCampo(j.cdsDecImportacao, "tpViaTransp", de(di, "VIA_TRANSP"));
        DefineCampo(j.cdsDecImportacao, "vAFRMM", de(di, "VALOR_AFRMM"));
        DefineCampo(j.cdsDecImportacao, "tpIntermedio", de(di, "INTERMEDIO"));
        DefineCampo(j.cdsDecImportacao, "CNPJ", de(di, "CNPJ_ADIQUIRINTE"));
        DefineCampo(j.cdsDecImportacao, "UFTerceiro", de(di, "UF_TERCEIRO"));
        DefineCampo(j.cdsDecImportacao, "cExportador", de(di, "COD_EXPORTADOR"));
        DefineCampo(j.cdsDecImportacao, "ID_NF_CUP", de(di, "ID_NOTAFISCAL"));
        DefineCampo(j.cdsDecImportacao, "ID_ITEM_NF_CUP", de(di, "ID_NOTAFISCAL_ITEM"));
        // The declaration's own ID goes along because each addition below carries ID_DI: that pair
        // is what ties the two flat tables together.
        DefineCampo(j.cdsDecImportacao, "ID", de(di, "ID"));
        j.cdsDecImportacao.Post();
        // The additions are selected anew for each declaration, and the query replaces the former
        // set. A declaration without additions stays in the window on its own.
        if (!DMClient->SelecionaNF_Item_DI_Adicao_ID(di.FieldByName(QStringLiteral("ID")).AsInteger())) continue;
        TClientDataSet& ad = *DMClient->cdsNF_Item_DI_Adicao;
        for (ad.First(); !ad.Eof(); ad.Next()) {
            j.cdsAdicao.Append();
            DefineCampo(j.cdsAdicao, "nAdicao", de(ad, "NUM_ADICAO"));
            DefineCampo(j.cdsAdicao, "nSeqAdic", de(ad, "SEQ_ADICAO"));
            DefineCampo(j.cdsAdicao, "cFabricante", de(ad, "COD_FABRICANTE"));
            DefineCampo(j.cdsAdicao, "vDescDI", de(ad, "DESCONTO"));
            DefineCampo(j.cdsAdicao, "nDraw", de(ad, "DRAWBACK"));
            DefineCampo(j.cdsAdicao, "ID_DI", de(ad, "ID_DI"));
            j.cdsAdicao.Post();
        }
    }
}

void preenchePagamentos(P& j)
{
    Esvazia(j.cdsPagamentos);
    // The select leaves its rows in cdsAuxiliar__, so they are read straight away, before anything
    // else loads that dataset. Both the result and the rows are tested, as either may say there
    // are none.
    const bool ha = DMClient->SelecionaNotaFiscalPagamentoNFCe(inteiro("ID"));
    TClientDataSet& p = *DMClient->cdsAuxiliar__;
    if (!ha || !p.Active() || p.IsEmpty()) {
        // With no payment recorded, a single payment with code 1 for the whole total is sent, so
        // the payments still add up to the note.
        EmissaoNFe::AcrescentaPagamento(j, 1, dinheiro("VALOR_TOTAL_NOTA"));
        return;
    }
    for (p.First(); !p.Eof(); p.Next())
        EmissaoNFe::AcrescentaPagamento(j, p.FieldByName(QStringLiteral("tPag")).AsInteger(),
                                        p.FieldByName(QStringLiteral("valor")).AsMoney());
}

// The first referenced note of a return: its key when it has one, else the model "01" entry.
void preencheReferencia(P& j)
{
    // Set before the early returns, so a return note without any reference row also leaves with
    // this kind, its Ref fields untouched. It replaces the obSemReferencia the verification sets
    // beforehand.
    j.NFe_Referencia = P::obModelo1A;
    if (!DMClient2->SelecionaNotasFiscaisRefPorID(inteiro("ID"), DMClient->idEmpresa_DM)) return;
    TClientDataSet& ref = *DMClient2->cdsConsNotaFiscal_Ref;
    if (!ref.Active() || ref.IsEmpty()) return;
    ref.First();
    const QString chave = nfe::ChaveReferenciada(CampoDe(ref, "CHAVE_ACESSO"));
    if (!chave.isEmpty()) {
        j.NFe_Referencia = P::obOutraNFe;
        j.RefnNFe = chave;
        return;
    }
    // Reached only when the first row has no usable key. The paper note is then identified by
    // state, year and month, CNPJ, series and number, which the window takes one by one.
    j.RefUF = CampoDe(ref, "UF").trimmed();
    j.RefAAMM = CampoDe(ref, "MESANO").trimmed();
    j.RefCNPJ = CampoDe(ref, "CNPJ").trimmed();
    j.Refmodelo = QStringLiteral("01");
    j.Refserie = CampoDe(ref, "SERIE").trimmed();
    j.RefnNF = CampoDe(ref, "NUMERO").trimmed();
}

// The note's data the fiscal-pack window is given by each routine.
void preencheDados(bool aPrazo, P& j, Rotina r)
{
    // Reads everything from the loaded note, so the number step must be over before this runs. It
    // also sets fields the caller may have set already, such as NFe_Referencia for a return, so
    // what a caller wants to prevail has to be set afterwards.
    const QString idCfop = campo("ID_CFOP").trimmed();
    const NFCupomFiscal::DadosCFOP cfop = NFCupomFiscal::LeCFOP(DMServer->Conexao(), idCfop);
    j.iID_Nota_ou_Cupom = inteiro("ID");
    j.sCFOP = idCfop;
    // The text differs by routine: the TXT puts spaces around the hyphen and keeps 50 characters
    // of the description, the others use a bare hyphen and keep 45.
    j.sCFOPCompleta = r == Rotina::Txt ? idCfop + QStringLiteral(" - ") + cfop.descricao.left(50)
                                       : idCfop + QStringLiteral("-") + cfop.descricao.left(45);
    // A contingency emission is the same note as the normal one, only sent another way.
    const bool envio = r == Rotina::Emissao || r == Rotina::Contingencia;
    if (envio || r == Rotina::Previa || r == Rotina::Verificacao) j.sIncide_PIS_Confins = cfop.incidePisCofins;
    // Only the preview is given the credit flag, and the PIS/COFINS flag above goes to every
    // routine but the TXT.
    if (r == Rotina::Previa) j.bCreditoICMS = cfop.creditoAtivoImob == QLatin1String("S");
    j.Tipo_Geracao_NF = P::obNFe;
    j.Tipo_Operacao_NF = entrada() ? P::obEntrada : P::obSaida;
    j.NFe_TipoEmissao = r == Rotina::Contingencia ? P::obteContingencia : P::obteNormal;
    const int tipo = inteiro("TIPO_NOTA");
    // TIPO_NOTA 2, 3 and 4 pick complementary, adjustment and return. Any other value, with a
    // blank read as 0, is a normal note.
    j.NFe_Finalidade = tipo == 2 ? P::obComplementar : tipo == 3 ? P::obAjuste : tipo == 4 ? P::obDevolucao : P::obNormal;
    // Only a return looks for its referenced note. The preview and the TXT are left out and keep
    // the obSemReferencia their handlers set.
    if (tipo == 4 && (r == Rotina::Emissao || r == Rotina::Contingencia || r == Rotina::Verificacao)) preencheReferencia(j);
    j.Indicador_Pagamento = aPrazo ? P::obPrazo : P::obVista;
    // The entry and the exit both take the issue date at midnight; no separate exit date or time
    // is passed on.
    const QDateTime emissao(dataEmissao(), QTime(0, 0));
    j.dtDataEntrada = emissao;
    j.dtDataSaida = emissao;
    const bool txt = r == Rotina::Txt;
    // The number of places given in the lines below holds only outside the TXT, where every amount
    // has two. A base of 100 goes as 100.00000000 to an emission and as 100.00 to the TXT.
    const auto t = [&](const char* coluna, int decimais) { return formata(dinheiro(coluna), txt ? 2 : decimais); };
    j.Total_ICMSTot_vBC = t("BASE_CALC_ICMS", 8);
    j.Total_ICMSTot_vICMS = t("VALOR_ICMS", 7);
    j.Total_ICMSTot_vBCST = t("BASE_CALC_ICMS_ST", 8);
    j.Total_ICMSTot_vST = t("VALOR_ICMS_ST", 2);
    j.Total_ICMSTot_vProd = t("VALOR_TOTAL_PRODUTOS", 8);
    j.Total_ICMSTot_vFrete = t("VALOR_FRETE", 8);
    j.Total_ICMSTot_vSeg = t("VALOR_SEGURO", 8);
    j.Total_ICMSTot_vDesc = t("VALOR_DESCONTO", 8);
    j.Total_ICMSTot_vII = t("TOTAL_IMPOSTO_IMPORT", 2);
    j.Total_ICMSTot_vIPI = t("VALOR_IPI", 2);
    j.Total_ICMSTot_vPIS = t("VALOR_PIS", 2);
    j.Total_ICMSTot_vCOFINS = t("VALOR_COFINS", 2);
    j.Total_ICMSTot_vOutro = t("OUTRAS_DESPESAS_ACESSORIAS", 2);
    j.Total_ICMSTot_vNF = t("VALOR_TOTAL_NOTA", 2);
    // The window takes these as floating point; they are summed exactly first.
    j.Total_Desc_Geral = duplo(dinheiro("VALOR_DESCONTO") + dinheiro("DESCONTO_ITENS"));
    j.Total_Acresc_Geral = duplo(dinheiro("VALOR_ACRESCIMO") + dinheiro("ACRESCIMO_ITENS"));
    // The Geral totals hold the note's own amount plus that of the items; the Global ones hold the
    // note's own alone. With 10.00 on the note and 2.50 on the items, the discounts are 12.50 and
    // 10.00.
    j.Total_Desc_Global = duplo(dinheiro("VALOR_DESCONTO"));
    j.Total_Acresc_Global = duplo(dinheiro("VALOR_ACRESCIMO"));
    if (!txt) {
        // Compared as text, because inteiro() would turn a blank into 0, which is a valid choice
        // here. Only "0", "1" and "2" pass through; everything else, the blank included, becomes
        // 9.
        const QString frete = campo("FRETE_POR_CONTA").trimmed();
        j.Modalidade_Frete = frete == QLatin1String("0") ? 0 : frete == QLatin1String("1") ? 1 : frete == QLatin1String("2") ? 2 : 9;
    }
    // The note's carrier.
    const NFCupomFiscal::DadosTransportadora tr = NFCupomFiscal::LeTransportadora(DMServer->Conexao(), inteiro("ID_TRANSPORTADORA"));
    EmissaoNFe::Transportadora(j, tr);
    // Only the TXT carries the vehicle plate, while the volumes below go to every routine but the
    // TXT. The vehicle's state and RNTC are emptied for all of them.
    j.Transp_veicTransp_placa = txt ? campo("PLACA_VEICULO").trimmed() : QString();
    j.Transp_veicTransp_UF.clear();
    j.Transp_veicTransp_RNTC.clear();
    if (!txt)
        EmissaoNFe::Volumes(j, inteiro("VOLUME_QUANTIDADE"), campo("VOLUME_ESPECIE"), campo("VOLUME_MARCA"), campo("VOLUME_NUMERACAO"),
                            dinheiro("VOLUME_PESO_LIQUIDO"), dinheiro("VOLUME_PESO_BRUTO"));
    preencheCobranca(aPrazo, j, r);
    j.InfAdic_infCpl = campo("INFORMACOES_ADD_COMPLEMENTARES");
    j.InfAdic_infAdFisco.clear();
    j.exporta_UFembarq = campo("UF_EMBARQUE").trimmed();
    j.exporta_xLocEmbarq = campo("LOCAL_EMBARQUE").trimmed();
    // Import declarations and payments go only with a real sending. The preview, the verification
    // and the TXT leave those tables of the window as they were.
    if (envio) {
        preencheImportacao(j);
        preenchePagamentos(j);
    }
}

// The fields every fiscal-pack window that names the note is given.
void campoNota(P& j)
{
    // Number and series come from the note as loaded. The preview calls this first and then puts
    // the pair from definirNumero over them, so the order of the two steps counts.
    j.sID_NumeroNF_Vinco = campo("ID").trimmed();
    j.sCaminho_integracao_nfe = DiretorioNFe();
    j.iID_Destinatario = inteiro("ID_FORNECEDOR");
    j.sNumNF = campo("NUMERO").trimmed();
    j.iSerie = inteiro("SERIE");
    j.sChaveAcessoNFe = chaveCompleta();
}

// The stored-XML row of a reported success.
enum class Origem { Integrador, Pacote, Verificacao };

bool guardarXML(const QString& situacao, const Resultado& r, Origem o)
{
    const int empresa = inteiro("ID_EMPRESA");
    // An outgoing note sent through the fiscal pack is stored under the note's ID, given both as
    // sub-company and as document. In every other case the sub-company is the company itself and
    // the document is IDCUPOM. These values identify the stored row, so changing them changes
    // where an XML is found later.
    const bool pacoteSaida = o == Origem::Pacote && !entrada();
    const int subEmpresa = pacoteSaida ? inteiro("ID") : empresa;
    const QString tipo = o == Origem::Pacote && entrada() ? QStringLiteral("NFE") : QStringLiteral("NFS");
    const int idDocumento = pacoteSaida ? inteiro("ID") : inteiro("IDCUPOM");
    return EmissaoNFe::GuardaXML(empresa, subEmpresa, campo("NUMERO"), campo("SERIE"), situacao, tipo, r, idDocumento, dataEmissao());
}

// An emission or verification the window reports as done, recorded on the note.
void gravarResultado(TfNotaFiscal& f, const Resultado& r, bool modelo, Origem o)
{
    // A failed or abandoned sending records nothing here. The note keeps the key written before
    // the sending, and with it the verification can still fetch the outcome.
    if (!r.ok) return;
    const auto [chave, digito] = nfe::DivideChave(r.chave);
    const QString situacao = EmissaoNFe::Situacao(r, nfe::SituacaoPorCStat(r.cStat));
    // The note comes first: when it cannot be recorded the XML is not stored either, so the table
    // does not show a situation the note lacks. Both get the same `situacao`, worked out from the
    // status code.
    if (!EmissaoNFe::GravaResultado(documento(&f), r, chave, digito, situacao, modelo)) return;
    guardarXML(situacao, r, o);
}

// A step that runs a window: the buttons follow the note afterwards, also after an error.
struct AtualizaDepois {
    TfNotaFiscal& f;
    // The work is in the destructor so that each return and exception passes through it. Handlers
    // declare this object before the window, so the window is destroyed first and the buttons are
    // set last. It keeps a reference, so the form must outlive it.
    ~AtualizaDepois() { f.AtualizarSituacaoTela(); }
};

// No letter of the loaded note is selected (the list may still hold another note's letters).
bool semCartas()
{
    TClientDataSet& c = cartasNota();
    if (!c.Active() || c.IsEmpty()) return true;
    // The letters are loaded only when their tab is opened. After a change of note the dataset may
    // be full and still hold nothing for this note, so the row's ID_NOTA decides.
    return CampoDe(c, "ID_NOTA").toInt() != inteiro("ID");
}

// An emission goes out only for a validated note: stock, costs and payables are booked and
// the note can no longer be changed.
bool naoValidada()
{
    // Returns true when the route must stop. Only "V" passes, so a blank status stops it too.
    if (campo("STATUS_NOTA").trimmed() == QLatin1String("V")) return false;
    aviso(QStringLiteral("Atenção...\r Nota Fiscal deve ser validada para Gerar a NF-e."));
    return true;
}

// The selected letter was registered by the tax authority: it stays as it was sent.
bool cartaEnviadaSelecionada()
{
    // Either the protocol or the sending date is enough to lock the letter. Both are looked up in
    // the loaded row first, and the database is asked only when neither is filled.
    TField* p = cartasNota().FindField(QStringLiteral("PROTOCOLO"));
    if (p && !p->AsString().trimmed().isEmpty()) return true;
    TField* d = cartasNota().FindField(QStringLiteral("DATA_ENVIO"));
    if (d && !d->IsNull()) return true;
    // Another station may have sent it meanwhile.
    return nfe::CartaEnviada(DMServer->Conexao(), CampoDe(cartasNota(), "ID_NOTA").toInt(), CampoDe(cartasNota(), "ID_EMPRESA").toInt(),
                             CampoDe(cartasNota(), "NUMERO").toInt());
}

template <typename F>
void guardado(F passo)
{
    // Wraps the letter buttons so that an error becomes a message and the form goes on. EAbort is
    // caught first and passed on, because an abort is meant to end the action without a message.
    try {
        passo();
    } catch (const EAbort&) {
        throw;
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Erro: ") + e.message());
    } catch (const std::exception& e) {
        ShowMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

// A letter the window reports as registered keeps the tax authority's protocol and answer.
void registraEnvio(const Resultado& r, int numero)
{
    // A database error is shown and not thrown: by now the authority has registered the letter,
    // and the caller still has to load the list again and return to it.
    if (!r.ok) return;
    try {
        nfe::MarcaCartaEnviada(DMServer->Conexao(), inteiro("ID"), DMClient->idEmpresa_DM, numero, r.protocolo, r.resposta);
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Carta de Correção"), e.message());
    }
}

}  // namespace nf_emissao

namespace nfm = nf_emissao;

// ====================================================================== the tab and the buttons

void TfNotaFiscal::montaNFe()
{
    auto* l = new QVBoxLayout(TabCCe);
    l->setContentsMargins(4, 4, 4, 4);
    JvDBUltimGrid7 = PainelCartaCorrecao::NovaGrade(TabCCe, "JvDBUltimGrid7");
    BindGrid(JvDBUltimGrid7, &nfm::cartasNota());
    l->addWidget(JvDBUltimGrid7, 1);
    edtCCe = PainelCartaCorrecao::TextoEBotoes(
        TabCCe, l, {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, sbSalvarCCe, sbCancelarCCe, ebEnviarCCe, spbVisualizarCCE, "spbVisualizarCCE"});
    // Starts in browsing mode. This has to follow the creation of the edit and the buttons, since
    // it sets all of them.
    modoEdicaoCCe(false);
    // The text edit shows the selected letter.
    TClientDataSet* ds = &nfm::cartasNota();
    const auto mostra = [this] {
        // The read-only state of the edit doubles as the sign that no letter is being edited.
        // While the operator types, a move or reload of the dataset must not write over the text,
        // so the refresh does nothing.
        if (!edtCCe || !edtCCe->isReadOnly()) return;
        edtCCe->setPlainText(nfm::CampoDe(nfm::cartasNota(), "CARTA_CORRECAO"));
    };
    connect(ds, &TClientDataSet::currentChanged, this, mostra);
    connect(ds, &TClientDataSet::structureChanged, this, mostra);

    const auto liga = [this](QPushButton* b, void (TfNotaFiscal::*h)()) {
        // The handler is kept as a member pointer and called through RunHandler, the same way as
        // the tab change and the menu action below.
        connect(b, &QPushButton::clicked, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    liga(BtnInserirCCe, &TfNotaFiscal::BtnInserirCCeClick);
    liga(btnAlterarCCe, &TfNotaFiscal::btnAlterarCCeClick);
    liga(btnExcluirCCe, &TfNotaFiscal::btnExcluirCCeClick);
    liga(sbSalvarCCe, &TfNotaFiscal::sbSalvarCCeClick);
    liga(sbCancelarCCe, &TfNotaFiscal::sbCancelarCCeClick);
    liga(ebEnviarCCe, &TfNotaFiscal::ebEnviarCCeClick);
    liga(spbVisualizarCCE, &TfNotaFiscal::spbVisualizarCCEClick);
    liga(bbVisualizarDANFE, &TfNotaFiscal::bbReimprimirDANFEClick);
    liga(bbCancelarNFe, &TfNotaFiscal::bbCancelarNFeClick);
    liga(bbInutilizarNFe, &TfNotaFiscal::btnInutilizarClick);
    liga(bbPreVisualizarNFe, &TfNotaFiscal::btnPreVisualizarClick);
    liga(bbVerificarNFe, &TfNotaFiscal::btnLoteProcClick);
    liga(bbEmitirContingencia, &TfNotaFiscal::btnEnviarNFeContingenciaClick);
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) {
        // The letters are read each time the tab is opened, so a note whose tab is never opened
        // costs no query.
        if (PaginaExtra->widget(i) == TabCCe) RunHandler([this] { TabCCeShow(); });
    });

    ac_GerarNFe = new QAction(QStringLiteral("Gerar NF-e em texto Integração"), this);
    ac_GerarNFe->setObjectName(QStringLiteral("ac_GerarNFe"));
    addAction(ac_GerarNFe);
    connect(ac_GerarNFe, &QAction::triggered, this, [this] { RunHandler([this] { ac_GerarNFeExecute(); }); });
    // The export menu may not exist on the form. The action belongs to the form in any case,
    // through addAction above.
    if (PopupMenuExportar) {
        PopupMenuExportar->addSeparator();
        PopupMenuExportar->addAction(ac_GerarNFe);
    }
}

void TfNotaFiscal::modoEdicaoCCe(bool editandoCarta)
{
    // The two groups of buttons are exact opposites, so sending, changing and deleting are
    // impossible while a letter is open for editing. The view button is not handled here, as it
    // depends on whether the note has letters.
    for (QPushButton* b : {BtnInserirCCe, btnAlterarCCe, btnExcluirCCe, ebEnviarCCe}) b->setEnabled(!editandoCarta);
    for (QPushButton* b : {sbSalvarCCe, sbCancelarCCe}) b->setEnabled(editandoCarta);
    edtCCe->setReadOnly(!editandoCarta);
    if (editandoCarta) edtCCe->setFocus();
}

// ====================================================================== the program's integrator

namespace nf_emissao {

// The note of that identifier in the note dataset: the one shown when it is that one with
// nothing pending, else read again from the database.
void notaDoIntegrador(const QString& id)
{
    const int idNota = id.trimmed().toInt();
    TClientDataSet& ds = notaNFe();
    // HasChanges does not see an edit that has not been posted, so the two edit states are tested
    // as well. A note with anything pending is read again, so that the integrator gets what the
    // database holds and not what is being typed.
    const bool pendente = ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert || ds.HasChanges();
    if (!(temNota() && inteiro("ID") == idNota && !pendente)) DMClient->SelecionaNotaFiscalID(idNota);
    // Tested again after the reload. An unknown identifier, or a text that is no number and so
    // reads as 0, ends in this exception instead of the data of another note.
    if (!temNota() || inteiro("ID") != idNota) throw EKorva(QStringLiteral("Nota fiscal ") + id.trimmed() + QStringLiteral(" não encontrada."));
}

void preencheDoIntegrador(P& j, const QString& id, bool)
{
    // The dataset must stand on the requested note before anything is copied, since the calls
    // below all read the current one.
    notaDoIntegrador(id);
    campoNota(j);
    if (j.sNumNF.isEmpty()) throw EKorva(QStringLiteral("A nota fiscal ") + id.trimmed() + QStringLiteral(" não tem número."));
    // A blank or partial key is cleared, so the window receives either a complete key or none.
    if (j.sChaveAcessoNFe.size() != 44) j.sChaveAcessoNFe.clear();
    j.Modulo_Emissao_Sistema = P::mNotaSaida;
    // The payment indicator as the form stored it (1: in instalments).
    preencheDados(inteiro("INDICADOR_FORMA_PAGAMENTO") == 1, j, Rotina::Emissao);
    j.GravarChaveAntesDoEnvio = gravarChaveAntesDoEnvio;
}

}  // namespace nf_emissao

void TfNotaFiscal::RegistrarNoIntegradorFiscal()
{
    namespace e = nf_emissao;
    // Hands the integrator three functions that find a note by its identifier alone. They capture
    // nothing and work on the shared data modules, so they do not depend on this form staying
    // open.
    IntegradorFiscalProprio::TDocumento& d = IntegradorFiscalProprio::DocumentoNota();
    d.Preencher = e::preencheDoIntegrador;
    d.Chave = [](const QString& id) {
        e::notaDoIntegrador(id);
        return e::chaveCompleta();
    };
    d.TextoCarta = [](const QString& id, int numero) {
        e::notaDoIntegrador(id);
        // The loaded letters are used when they belong to the note; otherwise they are selected
        // for the note and its company.
        TClientDataSet& c = e::cartasNota();
        if (!c.Active() || c.IsEmpty() || e::CampoDe(c, "ID_NOTA").toInt() != e::inteiro("ID"))
            DMClient->SelecionaCartaCorrecaoNotaNFe(e::inteiro("ID"), e::inteiro("ID_EMPRESA"));
        // The search runs only when the current letter is not the wanted one. A number the note
        // does not have gives an empty text.
        if (e::CampoDe(c, "NUMERO").toInt() != numero && !c.Locate(QStringLiteral("NUMERO"), numero)) return QString();
        return e::CampoDe(c, "CARTA_CORRECAO");
    };
}

// ====================================================================== emission

namespace nf_emissao {

void emitirIntegrador(TfNotaFiscal& f, bool contingencia)
{
    // The order of these steps matters: the status and the already authorised number are checked
    // before definirNumero, so a note that may not go out uses up no number of the sequence.
    if (!temNota()) return;
    if (naoValidada()) return;
    if (jaTransmitido()) return;
    const Numero num = definirNumero(f, f.DBEditSerie->text().trimmed(), true);
    if (!num.ok) return;
    processoEmissao(true);
    // The request names the note only by its ID and carries none of its data. The number step must
    // therefore have written the number to the database by now.
    EmissaoNFe::PedidoIntegrador pedido;
    pedido.modulo = V::mNotaSaida_v;
    pedido.id = campo("ID");
    pedido.tipoGeracao = V::obNFe_v;
    pedido.tipoOperacao = V::obSaida_v;
    // Outside contingency the emission type is 1. In contingency it comes from the shared
    // EmissaoNFe::TipoContingencia.
    pedido.tipoEmissao = contingencia ? EmissaoNFe::TipoContingencia(false) : 1;
    std::unique_ptr<V> j = EmissaoNFe::JanelaEmissaoIntegrador(&f, pedido);
    const Resultado r = mostrar(j, fProgresso_NFe_NFCe_Vinco);
    gravarResultado(f, r, true, Origem::Integrador);
}

void emitirPacote(TfNotaFiscal& f, bool contingencia)
{
    if (!temNota()) return;
    if (naoValidada()) return;
    if (jaTransmitido()) return;
    const Numero num = definirNumero(f, f.DBEditSerie->text().trimmed(), true);
    if (!num.ok) return;
    // Here the window is filled field by field from the loaded note, so it is created only after
    // definirNumero, which may have saved or reloaded that note.
    std::unique_ptr<P> j(JanelasFiscais::NovaProgressoNFe(&f));
    j->bUsarVinco_DLL = false;
    j->sID_NumeroNF_Vinco = campo("ID").trimmed();
    j->NFe_Executar = P::obTransmitir;
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->Modulo_Emissao_Sistema = P::mNotaSaida;
    j->iID_Destinatario = inteiro("ID_FORNECEDOR");
    j->sNumNF = num.numero;
    j->iSerie = num.serie.toInt();
    preencheDados(aPrazoNaTela(f), *j, contingencia ? Rotina::Contingencia : Rotina::Emissao);
    // The window calls this with the signed key before it sends. If the answer is then lost, the
    // note already holds the key the verification needs.
    j->GravarChaveAntesDoEnvio = gravarChaveAntesDoEnvio;
    // A number sent before goes again with its key (the same numeric code): a note the authority
    // already holds is then told as such, not as another note of that number.
    if (!num.novo && chaveCompleta().size() == 44) j->sChaveAcessoNFe = chaveCompleta();
    const Resultado r = mostrar(j, fProgresso_NFe_NFCe);
    gravarResultado(f, r, false, Origem::Pacote);
}

}  // namespace nf_emissao

void TfNotaFiscal::sbEmitirNFeClick()
{
    // A FormaEmitir of 0 sends through the integrator, any other value through the fiscal-pack
    // window.
    if (nfm::FormaEmitir() != 0) nfm::emitirPacote(*this, false);
    else nfm::emitirIntegrador(*this, false);
}

void TfNotaFiscal::btnEnviarNFeContingenciaClick()
{
    // Contingency goes by FormaPreDanfe, like the preview and the verification, and not by the
    // setting of the normal emission. The two kinds of sending may thus take different routes.
    if (nfm::FormaPreDanfe() != 0) nfm::emitirPacote(*this, true);
    else nfm::emitirIntegrador(*this, true);
}

// ====================================================================== cancellation and voiding

void TfNotaFiscal::bbCancelarNFeClick()
{
    if (!nfm::temNota()) return;
    // Declared outside the block so that the window is gone and the buttons are refreshed before
    // the note is reopened. Every outcome but a registered and recorded cancellation returns from
    // inside the block.
    nfm::Resultado r;
    {
        nfm::AtualizaDepois depois{*this};
        std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
        j->Tipo_Operacao_NF = nfm::entrada() ? nfm::P::obEntrada : nfm::P::obSaida;
        nfm::campoNota(*j);
        j->NFe_Executar = nfm::P::obCancelaNFe;
        j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
        nfm::processoEmissao(false);
        j->sCNPJ = nfm::CnpjEmpresa();
        r = nfm::mostrar(j, fProgresso_NFe_NFCe);
        // Only the event's own registration cancels the note (not the batch's 128).
        if (CancelamentoRegistrado(r.cStat)) {
            // The result is kept and not acted on at once. The authority has already registered
            // the event, so its XML is stored first, even when the note itself could not be saved.
            const bool gravou =
                nfm::gravarNota([](TClientDataSet& c) { nfm::DefineCampo(c, "NFE_SITUACAO", QStringLiteral("C")); });
            const int empresa = nfm::inteiro("ID_EMPRESA");
            if (!DMClient->SalvarArquivoBancoDados_XML_Validado(
                    empresa, empresa, nfm::campo("NUMERO").trimmed(), nfm::campo("SERIE").trimmed(), QStringLiteral("C"),
                    nfm::entrada() ? QStringLiteral("NFE") : QStringLiteral("NFS"), r.protocolo, r.cStat, nfm::inteiro("ID"),
                    nfm::dataEmissao(), r.arquivoXML))
                nfm::aviso(QStringLiteral("Atenção...\rO XML do cancelamento não foi guardado: ") + r.arquivoXML);
            if (!gravou) {
                // Not reopened: the note would go back to edition while it still reads authorised.
                const int id = nfm::inteiro("ID");
                // The refused change is dropped and the note read again, so that the screen shows
                // the stored state. The ID was copied before, as in `recusado`.
                nfm::notaNFe().CancelUpdates();
                DMClient->SelecionaNotaFiscalID(id);
                nfm::aviso(QStringLiteral("Atenção...\rA SEFAZ registrou o cancelamento da NF-e (protocolo ") + r.protocolo +
                           QStringLiteral("), mas a nota não pôde ser gravada como cancelada e não foi reaberta.\r"
                                          "Confira a nota antes de qualquer outra operação."));
                return;
            }
        } else {
            // A status of 0 means there is no answer to report, for instance when nothing was
            // sent, so the handler ends quietly. In both cases the note stays as it was.
            if (r.cStat > 0) nfm::aviso(nfm::AvisoRecusa("Aviso:\rNF-e não foi cancelada", r));
            return;
        }
    }
    // The cancelled note goes back to edition: stock returned, payables removed.
    ReabreNota();
}

void TfNotaFiscal::btnInutilizarClick()
{
    if (!nfm::temNota()) return;
    // Covers all the outcomes below: the buttons are refreshed whether the number was voided,
    // refused or never sent.
    nfm::AtualizaDepois depois{*this};
    std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->Tipo_Operacao_NF = nfm::entrada() ? nfm::P::obEntrada : nfm::P::obSaida;
    j->sID_NumeroNF_Vinco = nfm::campo("ID").trimmed();
    j->sCaminho_integracao_nfe = nfm::DiretorioNFe();
    j->sNumNF = nfm::campo("NUMERO").trimmed();
    j->iSerie = nfm::inteiro("SERIE");
    j->dtDataEntrada = QDateTime(nfm::dataEmissao(), QTime(0, 0));
    j->NFe_Executar = nfm::P::obInutilizarNFe;
    nfm::processoEmissao(false);
    // The note gets situation "N" only for a status that NumeroInutilizadoPelaSefaz accepts.
    // Another positive status is shown as a refusal, and 0 changes nothing and says nothing.
    const nfm::Resultado r = nfm::mostrar(j, fProgresso_NFe_NFCe);
    if (NFCupomRotinas::NumeroInutilizadoPelaSefaz(r.cStat))
        nfm::gravarNota([](TClientDataSet& c) { nfm::DefineCampo(c, "NFE_SITUACAO", QStringLiteral("N")); });
    else if (r.cStat > 0) nfm::aviso(nfm::AvisoRecusa("Aviso:\rNF-e não foi inutilizada", r));
}

// ====================================================================== views

void TfNotaFiscal::bbReimprimirDANFEClick()
{
    if (!nfm::temNota()) return;
    // The view leaves the note unwritten and drops the window's result. Only the buttons are set
    // again when it closes.
    nfm::AtualizaDepois depois{*this};
    std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
    nfm::campoNota(*j);
    j->NFe_Executar = nfm::P::obImprimirDANFE;
    j->NFe_Referencia = nfm::P::obSemReferencia;
    j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
    j->iID_Nota_ou_Cupom = nfm::inteiro("ID");
    nfm::mostrar(j, fProgresso_NFe_NFCe);
}

void TfNotaFiscal::spbVisualizarCCEClick()
{
    // Both tests are needed: the letters dataset can still be filled from the note shown before.
    if (!nfm::temNota() || nfm::semCartas()) return;
    nfm::AtualizaDepois depois{*this};
    std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
    nfm::campoNota(*j);
    j->NFe_Executar = nfm::P::obImprimirCCe;
    j->NFe_Referencia = nfm::P::obSemReferencia;
    j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
    j->iID_Nota_ou_Cupom = nfm::inteiro("ID");
    // The window finds the letter by its number within the note, so the row selected in the grid
    // decides which one is shown.
    j->nIDCarta = nfm::CampoDe(nfm::cartasNota(), "NUMERO").toInt();
    if (j->bbDANFE) j->bbDANFE->setText(QStringLiteral("Visualizar CCe"));
    nfm::mostrar(j, fProgresso_NFe_NFCe);
}

// ====================================================================== preview

void TfNotaFiscal::btnPreVisualizarClick()
{
    if (!nfm::temNota()) return;
    // With 0 the integrator makes the preview, and its route does its own number step. That is why
    // this test comes before definirNumero: otherwise the operator would be asked twice.
    if (nfm::FormaPreDanfe() == 0) {
        PreVisualizar_Vinco();
        return;
    }
    // A new number is recorded with the note when it is taken, whatever the preview's result.
    const nfm::Numero num = nfm::definirNumero(*this, ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")), false);
    if (!num.ok) return;
    std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->bUsarVinco_DLL = false;
    nfm::campoNota(*j);
    j->NFe_Executar = nfm::P::obPreVisualizarDANFE;
    j->NFe_Referencia = nfm::P::obSemReferencia;
    j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
    // Placed after campoNota so that the pair definirNumero settled on is the one used.
    j->sNumNF = num.numero;
    j->iSerie = num.serie.toInt();
    nfm::preencheDados(nfm::aPrazoNaTela(*this), *j, nfm::Rotina::Previa);
    if (j->btnAbortar) j->btnAbortar->setEnabled(false);
    nfm::mostrar(j, fProgresso_NFe_NFCe);
}

void TfNotaFiscal::PreVisualizar_Vinco()
{
    if (!nfm::temNota()) return;
    const nfm::Numero num = nfm::definirNumero(*this, ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA")), false);
    if (!num.ok) return;
    // Comes after the number step, which can reload the note, because it reads the note type and
    // the CFOP from the dataset.
    nfm::processoEmissao(true);
    std::unique_ptr<nfm::V> j(JanelasFiscais::NovaProgressoVinco(this));
    j->Modulo_Emissao_Sistema = nfm::V::mNotaSaida_v;
    // A note of this form is an NF-e, as its emission sends it: the receipts' NFC-e setting is
    // no part of its preview.
    j->Tipo_Geracao_NF = nfm::V::obNFe_v;
    j->NFe_Executar = nfm::V::obPreVisualizar_v;
    // No data of the note is copied into this window, only its ID. Anything still unsaved on the
    // form is posted by definirNumero only when a new number is taken.
    j->sID_NumeroNF_Vinco = nfm::campo("ID").trimmed();
    j->Tipo_Operacao_NF = nfm::entrada() ? nfm::V::obEntrada_v : nfm::V::obSaida_v;
    j->sCaminho_integracao_nfe = nfm::DiretorioNFe();
    j->bSAT = false;
    nfm::mostrar(j, fProgresso_NFe_NFCe_Vinco);
}

// ====================================================================== verification

void TfNotaFiscal::btnLoteProcClick()
{
    if (!nfm::temNota()) return;
    // The query is of the note's own key and number: without a key there is nothing to ask.
    if (nfm::campo("CHAVE_ACESSO").trimmed().isEmpty()) {
        nfm::aviso(QStringLiteral("Atenção...\rA nota não tem chave de acesso: não há NF-e transmitida para verificar."));
        return;
    }
    nfm::processoEmissao(false);
    // The setting picks the window. Both branches end in gravarResultado with the origin
    // Verificacao, so a note whose emission answer was lost gets its situation from the
    // authority's reply, along with the stored XML.
    if (nfm::FormaPreDanfe() == 0) {
        std::unique_ptr<nfm::V> j(JanelasFiscais::NovaProgressoVinco(this));
        j->Modulo_Emissao_Sistema = nfm::V::mNotaSaida_v;
        j->sID_NumeroNF_Vinco = nfm::campo("ID").trimmed();
        j->Tipo_Geracao_NF = nfm::V::obNFe_v;
        j->NFe_Executar = nfm::V::obVerificarNFe;
        j->Tipo_Operacao_NF = nfm::V::obSaida_v;
        j->iTipoEmissao = 1;
        j->sCaminho_integracao_nfe = nfm::DiretorioNFe();
        j->sChaveAcessoNFe = nfm::chaveCompleta();
        const nfm::Resultado r = nfm::mostrar(j, fProgresso_NFe_NFCe_Vinco);
        nfm::gravarResultado(*this, r, true, nfm::Origem::Verificacao);
        return;
    }
    std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
    // The window is told to use the DLL when the normal emission goes through the integrator, so
    // here the two settings work together.
    j->bUsarVinco_DLL = nfm::FormaEmitir() == 0;
    nfm::campoNota(*j);
    j->NFe_Executar = nfm::P::obVerificarNFe_a;
    j->NFe_Referencia = nfm::P::obSemReferencia;
    j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
    // Fills in the whole note although only its key is queried. For a return it also replaces the
    // obSemReferencia set above.
    nfm::preencheDados(nfm::aPrazoNaTela(*this), *j, nfm::Rotina::Verificacao);
    j->sChaveAcessoNFe = nfm::chaveCompleta();
    const nfm::Resultado r = nfm::mostrar(j, fProgresso_NFe_NFCe);
    nfm::gravarResultado(*this, r, true, nfm::Origem::Verificacao);
}

// ====================================================================== TXT for integration

void TfNotaFiscal::ac_GerarNFeExecute()
{
    // The TXT is made from the note loaded on the registration page, so from any other page the
    // operator is sent there first.
    if (!NaPaginaCadastro()) {
        nfm::aviso(QStringLiteral("Atenção...\rÉ necessário ir para aba de Cadastro de Nota Fiscal."));
        return;
    }
    // The loaded note decides, not the search row, which may be stale.
    if (nfm::temNota() && nfm::campo("STATUS_NOTA").trimmed() == QLatin1String("E")) {
        nfm::aviso(QStringLiteral("Atenção...\r Nota Fiscal deve ser validada para Gerar a NF-e."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente gerar o arquivo de Texto(.txt) da NF-e ?"), MsgType::Confirmation, mbYesNo, mbNo) !=
        ModalResult::Yes)
        return;
    if (!nfm::temNota()) {
        ShowMessage(QStringLiteral("Atenção...\rNão existe nenhuma nota fiscal para gerar o arquivo da NF-e"));
        return;
    }
    if (nfm::campo("NUMERO").trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Informe o Número da Nota Fiscal!"));
        return;
    }
    if (nfm::campo("SERIE").trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Informe a Série da Nota Fiscal!"));
        return;
    }
    std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
    j->NFe_Executar = nfm::P::obArquivoTxt;
    j->sCaminho_integracao_nfe = nfm::DiretorioNFe();
    j->NFe_Referencia = nfm::P::obSemReferencia;
    j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
    j->iID_Destinatario = nfm::inteiro("ID_FORNECEDOR");
    j->sNumNF = nfm::campo("NUMERO").trimmed();
    j->iSerie = nfm::inteiro("SERIE");
    nfm::preencheDados(nfm::aPrazoNaTela(*this), *j, nfm::Rotina::Txt);
    const nfm::Resultado r = nfm::mostrar(j, fProgresso_NFe_NFCe);
    // When the window reports no success, the note keeps its key, its flags and its situation.
    if (!r.ok) return;
    // The key comes from the window's result, and the TXT route writes it to the note only now.
    // The emissions record theirs before the sending.
    const auto [chave, digito] = NotaFiscalNFe::DivideChave(r.chave);
    nfm::gravarNota([&](TClientDataSet& ds) {
        nfm::DefineCampo(ds, "CHAVE_ACESSO", chave);
        nfm::DefineCampo(ds, "DIGITO_CHAVE_ACESSO", digito);
        nfm::DefineCampo(ds, "XMLNFEGERADO", QStringLiteral("S"));
        nfm::DefineCampo(ds, "XMLNFEENVIADO", QStringLiteral("S"));
        nfm::DefineCampo(ds, "NFE_SITUACAO", QStringLiteral("I"));
    });
    // No AtualizaDepois is used in this handler, so the buttons are brought up to date by hand
    // once the note is recorded.
    AtualizarSituacaoTela();
    const int empresa = nfm::inteiro("ID_EMPRESA");
    DMClient->SalvarArquivoBancoDados(empresa, empresa, nfm::campo("NUMERO").trimmed(), nfm::campo("SERIE").trimmed(), nfm::dataEmissao(),
                                      QDir(r.pasta).filePath(r.arquivoTxt));
}

// ====================================================================== correction letters

void TfNotaFiscal::TabCCeShow()
{
    // Also serves as the refresh after a letter is deleted, inserted or sent. The select puts the
    // list back at its own position, so callers that want a certain letter look it up by number
    // afterwards.
    const bool ha = DMClient->SelecionaCartaCorrecaoNotaNFe(nfm::inteiro("ID"), DMClient->idEmpresa_DM);
    const std::pair<const char*, const char*> rotulos[] = {{"CARTA_CORRECAO", "Texto da correção"},
                                                           {"PROTOCOLO", "Protocolo"},
                                                           {"RESPOSTA_SEFAZ", "Resposta SEFAZ"},
                                                           {"DATA_ENVIO", "Enviada em"}};
    // Set again after each select and only for columns that are present.
    for (const auto& [c, rotulo] : rotulos)
        if (TField* f = nfm::cartasNota().FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
    for (const char* oculto : {"ID_NOTA", "ID_EMPRESA"})
        if (TField* f = nfm::cartasNota().FindField(QString::fromLatin1(oculto))) f->SetVisible(false);
    if (QAbstractItemModel* m = JvDBUltimGrid7->model()) {
        // The widths are found by the heading shown, not by the column name. A label changed in
        // the table above has to be changed here as well, or that column silently keeps its
        // default width.
        const std::pair<const char*, int> larguras[] = {
            {"Número CC-e", 90}, {"Texto da correção", 560}, {"Protocolo", 140}, {"Resposta SEFAZ", 300}};
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            for (const auto& [rotulo, largura] : larguras)
                if (t == QString::fromUtf8(rotulo)) JvDBUltimGrid7->horizontalHeader()->resizeSection(c, largura);
        }
    }
    JvDBUltimGrid7->horizontalHeader()->viewport()->update();
    spbVisualizarCCE->setEnabled(ha);
    // Written directly, so the text is right even when the select brought no signal. With no
    // letters the edit becomes empty.
    edtCCe->setPlainText(nfm::CampoDe(nfm::cartasNota(), "CARTA_CORRECAO"));
}

void TfNotaFiscal::BtnInserirCCeClick()
{
    nfm::guardado([this] {
        if (!nfm::temNota()) return;
        TClientDataSet& c = nfm::cartasNota();
        const int id = nfm::inteiro("ID");
        // The dataset has to be open for the Append below, and it may not be when the tab has not
        // yet loaded it.
        if (!c.Active()) DMClient->SelecionaCartaCorrecaoNotaNFe(id, DMClient->idEmpresa_DM);
        // A provisional number, the highest one plus one: after letters 1 and 2 the new one shows
        // 3. The final number is taken when the letter is saved.
        const int numero = DMClient->SelecionaMaxCartaCorrecaoNotaNFe(id, DMClient->idEmpresa_DM) + 1;
        // Edit mode comes before the Append. The Append moves the dataset to the new row, and with
        // the edit still read-only the tab's refresh would answer to that move.
        modoEdicaoCCe(true);
        edtCCe->clear();
        c.Append();
        nfm::DefineCampo(c, "ID_NOTA", id);
        nfm::DefineCampo(c, "ID_EMPRESA", DMClient->idEmpresa_DM);
        nfm::DefineCampo(c, "NUMERO", numero);
    });
}

void TfNotaFiscal::btnAlterarCCeClick()
{
    nfm::guardado([this] {
        if (nfm::semCartas()) {
            ShowMessage(QStringLiteral("Não existe nenhum registro para ser alterado!"));
            return;
        }
        // Checked at the moment of the click, since the letter may have been sent after the list
        // was loaded.
        if (nfm::cartaEnviadaSelecionada()) {
            ShowMessage(nfm::kCartaEnviada);
            return;
        }
        modoEdicaoCCe(true);
        nfm::cartasNota().Edit();
    });
}

void TfNotaFiscal::btnExcluirCCeClick()
{
    nfm::guardado([this] {
        if (nfm::semCartas()) {
            ShowMessage(QStringLiteral("Não existe nenhum registro para ser excluido!"));
            return;
        }
        if (nfm::cartaEnviadaSelecionada()) {
            ShowMessage(nfm::kCartaEnviada);
            return;
        }
        nfm::cartasNota().Delete();
        // Delete removes the row only locally and this sends it to the database. The list is then
        // read again, so it shows what is really stored.
        nfm::cartasNota().ApplyUpdates(0);
        TabCCeShow();
    });
}

void TfNotaFiscal::sbSalvarCCeClick()
{
    nfm::guardado([this] {
        TClientDataSet& c = nfm::cartasNota();
        const QString texto = edtCCe->toPlainText();
        // Nothing typed is cut off: the operator shortens it.
        if (TField* f = c.FindField(QStringLiteral("CARTA_CORRECAO")); f && f->Size() > 0 && texto.size() > f->Size()) {
            ShowMessage(QStringLiteral("Atenção...\rO texto da correção pode ter no máximo %1 caracteres (digitados: %2).")
                            .arg(f->Size())
                            .arg(texto.size()));
            return;
        }
        modoEdicaoCCe(false);
        if (c.State() == TDataSetState::dsInsert) {
            // A new letter takes its number now, under a lock of the note's row: two stations
            // never give one note two letters of the same number.
            nfm::DefineCampo(c, "CARTA_CORRECAO", texto);
            const int idNota = nfm::inteiro("ID"), empresa = DMClient->idEmpresa_DM;
            // The number comes from a function, not a value, so it can be worked out on the
            // connection that holds the lock. On failure the edit mode is put back and the text is
            // still there to be saved again.
            if (!EmissaoNFe::GravaCartaCorrecao(
                    c, [&](QSqlDatabase db) { return NumeracaoSobTrava::ProximaCartaCorrecaoNota(db, idNota, empresa); })) {
                modoEdicaoCCe(true);
                return;
            }
            // The list again, with what other stations saved meanwhile, on the letter just saved.
            const int numero = nfm::CampoDe(c, "NUMERO").toInt();
            TabCCeShow();
            nfm::cartasNota().Locate(QStringLiteral("NUMERO"), numero);
            spbVisualizarCCE->setEnabled(!nfm::semCartas());
            return;
        }
        // Reached only for an existing letter, which keeps its number; just the text is replaced.
        if (nfm::EmEdicao(c)) {
            nfm::DefineCampo(c, "CARTA_CORRECAO", texto);
            c.Post();
        }
        c.ApplyUpdates(0);
        spbVisualizarCCE->setEnabled(!nfm::semCartas());
    });
}

void TfNotaFiscal::sbCancelarCCeClick()
{
    nfm::guardado([this] {
        modoEdicaoCCe(false);
        TClientDataSet& c = nfm::cartasNota();
        // Cancel drops a new letter or restores the changed one. Either way the dataset then
        // stands on a stored letter or on none, and the edit takes its text from there.
        if (nfm::EmEdicao(c)) c.Cancel();
        edtCCe->setPlainText(nfm::CampoDe(c, "CARTA_CORRECAO"));
    });
}

void TfNotaFiscal::ebEnviarCCeClick()
{
    if (nfm::semCartas()) {
        ShowMessage(QStringLiteral("Não existe nenhum registro para ser enviado ao Sefaz!"));
        return;
    }
    if (!nfm::temNota()) return;
    // Number and text are copied before any window opens. They are still needed after the list has
    // been read again, when the selected row may be another one.
    const int numero = nfm::CampoDe(nfm::cartasNota(), "NUMERO").toInt();
    const QString texto = nfm::CampoDe(nfm::cartasNota(), "CARTA_CORRECAO");
    nfm::Resultado r;
    {
        nfm::AtualizaDepois depois{*this};
        nfm::processoEmissao(false);
        if (nfm::FormaEmitir() != 0) {
            std::unique_ptr<nfm::P> j(JanelasFiscais::NovaProgressoNFe(this));
            j->NFe_Executar = nfm::P::obCartaCorrecaoNFe;
            j->sCaminho_integracao_nfe = nfm::DiretorioNFe();
            j->Modulo_Emissao_Sistema = nfm::P::mNotaSaida;
            j->iID_Destinatario = nfm::inteiro("ID_FORNECEDOR");
            j->sChaveAcessoNFe = nfm::chaveCompleta();
            // The window's edits are tested because they may not exist. The letter's text travels
            // in the justification edit in both windows.
            if (j->EditChave) j->EditChave->setText(j->sChaveAcessoNFe);
            if (j->EditJustificativa) j->EditJustificativa->setText(texto);
            j->nIDCarta = numero;
            j->sCNPJ = nfm::CnpjEmpresa();
            r = nfm::mostrar(j, fProgresso_NFe_NFCe);
        } else {
            std::unique_ptr<nfm::V> j(JanelasFiscais::NovaProgressoVinco(this));
            j->Tipo_Operacao_NF = nfm::V::obCCe_Saida_V;
            j->sID_NumeroNF_Vinco = nfm::campo("ID").trimmed();
            j->NFe_Executar = nfm::V::obCartaCorrecaoNFe_v;
            j->sCaminho_integracao_nfe = nfm::DiretorioNFe();
            // This window takes the letter's number as text, the fiscal-pack one as an integer.
            j->nIDCarta = QString::number(numero);
            j->iTipoEmissao = 1;
            j->Modulo_Emissao_Sistema = nfm::V::mCartaCorrecao_v;
            j->bSAT = false;
            j->sChaveAcessoNFe = nfm::chaveCompleta();
            if (j->EditJustificativa) j->EditJustificativa->setText(texto);
            r = nfm::mostrar(j, fProgresso_NFe_NFCe_Vinco);
        }
    }
    // The answer is recorded before the list is read again, so the tab shows the protocol at once
    // and the letter counts as sent for the change and delete buttons. The last step returns to
    // the letter that was sent.
    nfm::registraEnvio(r, numero);
    TabCCeShow();
    nfm::cartasNota().Locate(QStringLiteral("NUMERO"), numero);
}
