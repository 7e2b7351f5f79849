/*
 * Holds the steps shared by the issue of fiscal documents: preparing the issue data, recording the
 * outcome on the document and keeping the XML. Most columns are written through DefineCampo, which
 * passes over those a data set lacks. GravaChave stores the access key before sending and
 * GravaResultado the authority's answer afterwards, so an answer that could not be saved can still
 * be recovered by a verification. Correction letters take a path of their own, where the number is
 * assigned as part of the save.
 */
#include "fiscal/EmissaoNFe.h"

#include <QDir>

#include "data/ConfiguracoesGerais.h"
#include "data/NumeracaoSobTrava.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "sales/rules/CampoDocumento.h"
#include "platform/IniFile.h"
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"
#include "sales/rules/NFCupomFiscal.h"

namespace EmissaoNFe {

const QString kJaTransmitido =
    QStringLiteral("Número e Série já transmitido a SEFAZ, por favor confirme e sequência da NF-e!");

QString CampoDe(TClientDataSet& ds, const char* nome) { return documento_venda::texto(ds, nome); }

// Looks for the exact name, then for the name with one trailing blank ("tPag", then "tPag "). A
// column found under neither is skipped without an error, so a misspelt name goes unnoticed.
void DefineCampo(TClientDataSet& ds, const char* nome, const QVariant& v)
{
    const QString n = QString::fromLatin1(nome);
    TField* f = ds.FindField(n);
    if (!f) f = ds.FindField(n + QLatin1Char(' '));
    if (f) f->SetValue(v);
}

// Posts the typed letter, then lets NumeracaoSobTrava supply the number that is written into it
// and sent to the database. True means the letter was stored; on a failure it is back in edit mode
// as typed, without the number that was tried.
bool GravaCartaCorrecao(TClientDataSet& cartas, const std::function<int(QSqlDatabase)>& proxima)
{
    cartas.Post();
    QSqlDatabase db = DMServer->Conexao();
    // Taken after Post, so that the snapshot includes what the operator has just typed.
    const TClientDataSet::ChangeLogState antes = cartas.SaveChangeLog();
    // Stays empty after an EAbort, so no second message follows the one from the reconcile
    // handler.
    QString erro;
    try {
        NumeracaoSobTrava::Grava(
            db, [&] { return proxima(db); },
            [&](int numero) {
                // Starts from the typed letter each time this runs, so a number from an earlier
                // attempt leaves no trace.
                cartas.RestoreChangeLog(antes);
                cartas.Edit();
                DefineCampo(cartas, "NUMERO", numero);
                cartas.Post();
                if (cartas.ApplyUpdates(0) > 0) throw EAbort();  // the reconcile handler said why
            });
        return true;
    } catch (const EAbort&) {
    } catch (const EKorva& e) {
        erro = e.message();
    }
    // The letter as typed, still to be saved.
    cartas.RestoreChangeLog(antes);
    cartas.Edit();
    if (!erro.isEmpty()) ShowMessage(QStringLiteral("Atenção...\rA Carta de Correção não foi gravada.\r") + erro);
    return false;
}

bool EmEdicao(const TClientDataSet& ds) { return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert; }

// Creates the data set if it is not open. Deleting moves on to the following row, so one First
// before the loop is enough.
void Esvazia(TClientDataSet& ds)
{
    if (!ds.Active()) ds.CreateDataSet();
    ds.First();
    while (!ds.IsEmpty()) ds.Delete();
}

QString DiretorioNFe()
{
    return LerValorIni(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")), QStringLiteral("NFe"),
                       QStringLiteral("DiretorioNFe"));
}

int FormaEmitir() { return ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")); }
int FormaPreDanfe() { return ConfigGerais::Inteiro(QStringLiteral("FORMA_VISUALIZAR_PREDANFE")); }
// Blanks around the value are ignored, but only a capital S counts: "S " is true, while "s", "Sim"
// and an empty text are false.
bool Sim(const QString& v) { return v.trimmed() == QLatin1String("S"); }

// Gives 9 only for an NFC-e in a state that admits offline contingency. An NF-e, another state or
// a missing configuration gives 6.
int TipoContingencia(bool nfce)
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    return nfce && cfg && ContingenciaOffLineAdmitida(cfg->WebService_UF) ? 9 : 6;
}

// Contingency wins over the situation derived from the status code: "X" is returned whatever
// porCodigo holds.
QString Situacao(const Resultado& r, const QString& porCodigo) { return r.contingencia ? QStringLiteral("X") : porCodigo; }

// With devolucaoPelaCfop, a CFOP whose operation is "D" replaces tipo by 4, so a tipo of 1 becomes
// 4. A CFOP that is not found, or has another operation, leaves tipo as given.
void FinalidadeEmissao(int tipo, const QString& idCfop, bool devolucaoPelaCfop)
{
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    if (!cfg) return;
    if (devolucaoPelaCfop) {
        const NFCupomFiscal::DadosCFOP c = NFCupomFiscal::LeCFOP(DMServer->Conexao(), idCfop);
        if (c.achou && c.operacao == QLatin1String("D")) tipo = 4;
    }
    cfg->FinalidadeEmissaoNFe(tipo);
}

// Loads the current company again before reading it; the result is empty when that fails or the
// field is absent.
QString CnpjEmpresa()
{
    if (DMClient->SelecionaEmpresa_SDS(DMClient->idEmpresa_DM) && DMClient->sdsEmpresaCompleta->Active())
        if (TField* f = DMClient->sdsEmpresaCompleta->FindField(QStringLiteral("CNPJ"))) return f->AsString();
    return QString();
}

// Only fills in the fields; nothing is shown or run here. The caller owns the returned object.
std::unique_ptr<V> JanelaEmissaoIntegrador(QWidget* dono, const PedidoIntegrador& p)
{
    std::unique_ptr<V> j(JanelasFiscais::NovaProgressoVinco(dono));
    j->NFe_Executar = V::obTransmitir_v;
    j->Modulo_Emissao_Sistema = p.modulo;
    j->sID_NumeroNF_Vinco = p.id.trimmed();
    j->Tipo_Geracao_NF = p.tipoGeracao;
    j->Tipo_Operacao_NF = p.tipoOperacao;
    j->iTipoEmissao = p.tipoEmissao;
    j->sCaminho_integracao_nfe = DiretorioNFe();
    j->bSAT = p.sat;
    return j;
}

// Adds one row per call, so the caller repeats it for each instalment. The amount goes in through
// SetAsMoney and not as a QVariant, which keeps it a Money up to the field.
void AcrescentaParcela(P& j, int parcela, const QDate& vencimento, Money valor, const QString& numeroDoc)
{
    j.cdsCobranca.Append();
    DefineCampo(j.cdsCobranca, "id", parcela);
    DefineCampo(j.cdsCobranca, "Vencimento", vencimento);
    if (TField* f = j.cdsCobranca.FindField(QStringLiteral("Valor"))) f->SetAsMoney(valor);
    DefineCampo(j.cdsCobranca, "NumeroDoc", numeroDoc);
    j.cdsCobranca.Post();
}

void AcrescentaPagamento(P& j, int tPag, Money valor)
{
    j.cdsPagamentos.Append();
    DefineCampo(j.cdsPagamentos, "tPag", tPag);
    if (TField* f = j.cdsPagamentos.FindField(QStringLiteral("vPag"))) f->SetAsMoney(valor);
    j.cdsPagamentos.Post();
}

void Transportadora(P& j, const NFCupomFiscal::DadosTransportadora& t)
{
    j.Transp_Possui_Transp = t.mostrarDanfe;
    j.Transp_Transporta_CNPJCPF = t.cnpj;
    j.Transp_Transporta_xNome = t.razaoSocial;
    j.Transp_Transporta_IE = t.inscricaoEstadual;
    j.Transp_Transporta_xEnder = t.endereco;
    j.Transp_Transporta_xMun = t.municipio;
    j.Transp_Transporta_UF = t.uf;
}

void Volumes(P& j, int quantidade, const QString& especie, const QString& marca, const QString& numeracao, Money pesoLiquido,
             Money pesoBruto)
{
    j.Volume_Quantidade = quantidade;
    j.Volume_Especie = especie.trimmed();
    j.Volume_Marca = marca.trimmed();
    j.Volume_Numeracao = numeracao.trimmed();
    // The weights pass through text with three decimals before becoming doubles, so 12.5 goes by
    // way of "12.500".
    j.Volume_Peso_Liquido = pesoLiquido.toSqlText(3).toDouble();
    j.Volume_Peso_Bruto = pesoBruto.toSqlText(3).toDouble();
}

// An empty key counts as success and leaves the document untouched. Otherwise the key without its
// check digit and the digit itself go to separate columns.
bool GravaChave(const Documento& d, const QString& chave, const QString& chaveSemDigito, const QString& digito)
{
    if (chave.trimmed().isEmpty()) return true;
    return d.gravar([&](TClientDataSet& ds) {
        DefineCampo(ds, "CHAVE_ACESSO", chaveSemDigito);
        DefineCampo(ds, "DIGITO_CHAVE_ACESSO", digito);
    });
}

// Marks the XML as generated and sent whatever r.cStat says; the outcome itself is told by
// situacao and the answer text. The columns are set inside the callback of d.gravar, whose result
// decides between the two endings, and the screen is refreshed in both.
bool GravaResultado(const Documento& d, const Resultado& r, const QString& chave, const QString& digito, const QString& situacao,
                    bool modelo)
{
    auto* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    const bool gravou = d.gravar([&](TClientDataSet& ds) {
        DefineCampo(ds, "CHAVE_ACESSO", chave);
        DefineCampo(ds, "DIGITO_CHAVE_ACESSO", digito);
        DefineCampo(ds, "XMLNFEGERADO", QStringLiteral("S"));
        DefineCampo(ds, "XMLNFEENVIADO", QStringLiteral("S"));
        DefineCampo(ds, "RESPOSTA_SEFAZ", r.resposta + QStringLiteral(" |Protocolo: ") + r.protocolo);
        DefineCampo(ds, "NFE_SITUACAO", situacao);
        if (modelo) {
            // The model the document was issued as stands in its access key (digits 21 and 22):
            // a note issued as an NF-e is one whatever the receipts' NFC-e setting says.
            const QString doChave = chave.size() >= 22 ? chave.mid(20, 2) : QString();
            // A key with 65 in that place stores 65 even when the settings say NF-e. With a
            // shorter key or another value there, the settings decide, NF-e before NFC-e; if
            // neither is on, the column keeps its value.
            if (doChave == QLatin1String("55") || doChave == QLatin1String("65")) DefineCampo(ds, "MODELO_NF", doChave.toInt());
            else if (cfg && Sim(cfg->Emit_Usar_NFe_Direto)) DefineCampo(ds, "MODELO_NF", 55);
            else if (cfg && Sim(cfg->Emit_Usar_NFCe)) DefineCampo(ds, "MODELO_NF", 65);
        }
    });
    if (!gravou) {
        // The authority's answer is not on the document: it shows what the database holds (its
        // key, recorded before sending) and the verification records the answer later.
        if (d.recusado) d.recusado();
        if (d.atualizaTela) d.atualizaTela();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rA SEFAZ respondeu \"") + QString::number(r.cStat) + QStringLiteral(" - ") + r.resposta +
                    QStringLiteral("\", mas a resposta não pôde ser gravada ") + d.onde + QStringLiteral(".\rA chave de acesso ficou ") +
                    d.onde + QStringLiteral(": use \"Verificar NF-e\" para gravar a resposta."));
        return false;
    }
    if (d.atualizaTela) d.atualizaTela();
    return true;
}

// A failure is shown to the operator with the path of the XML file and returned to the caller;
// nothing already recorded on the document is undone here.
bool GuardaXML(int empresa, int subEmpresa, const QString& numero, const QString& serie, const QString& situacao,
               const QString& tipoNota, const Resultado& r, int idDocumento, const QDate& data)
{
    const bool ok = DMClient->SalvarArquivoBancoDados_XML_Validado(empresa, subEmpresa, numero.trimmed(), serie.trimmed(), situacao,
                                                                   tipoNota, r.protocolo, r.cStat, idDocumento, data, r.arquivoXML);
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO XML da NF-e não foi guardado: ") + r.arquivoXML);
    }
    return ok;
}

// Builds the text in lines parted by carriage returns; cStat 204 with the answer Duplicidade ends
// it with "Código: 204-Duplicidade".
QString AvisoRecusa(const char* titulo, const Resultado& r)
{
    return QString::fromUtf8(titulo) + QStringLiteral("\rProtocolo:") + r.protocolo + QStringLiteral("\r") + QStringLiteral("Código: ") +
           QString::number(r.cStat) + QStringLiteral("-") + r.resposta;
}

}  // namespace EmissaoNFe
