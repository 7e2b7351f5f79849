// The NF-e emission that the receipt's and the invoice form's fiscal actions share: the
// processing windows shown and read, the integrator window set for an emission, the fields
// of the fiscal-pack window that both documents fill alike, and the window's result recorded
// on the document and in the stored-XML table. What differs between the two documents (their
// columns, their number rules, their guards) stays with each form; this unit holds what is
// the same.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "fiscal/uProgresso_NFe_NFCe.h"
#include "fiscal/uProgresso_NFe_NFCe_Vinco.h"
#include "platform/DialogService.h"
#include "platform/Money.h"

class QWidget;
class TClientDataSet;

namespace NFCupomFiscal {
struct DadosTransportadora;
}

namespace EmissaoNFe {

using P = TfProgresso_NFe_NFCe;
using V = TfProgresso_NFe_NFCe_Vinco;

// ---- the document's dataset
QString CampoDe(TClientDataSet& ds, const char* nome);
// Sets the field of that name (or of that name followed by a blank, as some window fields are).
void DefineCampo(TClientDataSet& ds, const char* nome, const QVariant& v);
bool EmEdicao(const TClientDataSet& ds);
// Creates the in-memory dataset when closed and empties it.
void Esvazia(TClientDataSet& ds);

struct Resultado;

// Saves the correction letter being inserted in `cartas` (its text set) under the number that
// `proxima` takes under a lock of the document's row, in one transaction. False when it was not
// saved: the letter stays in `cartas` as typed, in insertion, and the operator was told why.
bool GravaCartaCorrecao(TClientDataSet& cartas, const std::function<int(QSqlDatabase)>& proxima);

// ---- settings
// The NF-e folder of ConfigCaminhos.ini (section NFe) in the program's folder.
QString DiretorioNFe();
int FormaEmitir();    // FORMA_EMITIR_NFE: 0 integrator, other the fiscal-pack window
int FormaPreDanfe();  // FORMA_VISUALIZAR_PREDANFE: the same for the preview and the contingency
bool Sim(const QString& v);
// The NF-e settings' purpose of the emission: the document's type, 4 (return) when asked and
// the CFOP of that identifier is a return one.
void FinalidadeEmissao(int tipo, const QString& idCfop, bool devolucaoPelaCfop);
// The CNPJ of the current company.
QString CnpjEmpresa();

extern const QString kJaTransmitido;

// tpEmis of a contingency emission through the integrator: an NFC-e is issued off-line (9),
// without the network, where the authority of the settings' state takes such notes; any other
// document, or an NFC-e of a state that refuses them, goes to the virtual authoriser SVC-AN (6).
int TipoContingencia(bool nfce);
// NFE_SITUACAO of a result the window reports as done: "X" (Contigência) for a document issued
// in contingency and not yet sent, else `porCodigo` (the situation of the authority's code).
QString Situacao(const Resultado& r, const QString& porCodigo);

// ---- the windows
// What a window reported after it closed.
struct Resultado {
    bool ok = false;
    QString chave;
    int cStat = 0;
    QString resposta, protocolo, arquivoXML, arquivoTxt, pasta;
    // Issued in a contingency that needs no network and stored, not yet sent (integrator window).
    bool contingencia = false;
};

template <typename J>
Resultado ResultadoDe(const J& j)
{
    Resultado r;
    r.ok = j.bProcesso_Geracao_OK;
    r.chave = j.sChaveAcessoNFe;
    r.cStat = j.WS_cStat;
    r.resposta = j.sRespostaSEFAZ;
    r.protocolo = j.sWS_Protocolo;
    r.arquivoXML = j.sNomeCaminhoArquivoXML;
    r.arquivoTxt = j.sNomeArquivoTxtGerado;
    r.pasta = j.sCaminho_integracao_nfe;
    if constexpr (requires { j.bEmitidaEmContingencia; }) r.contingencia = j.bEmitidaEmContingencia;
    return r;
}

// Shows a processing window modally, kept in its shared variable meanwhile, and reads its
// results; the window is freed on every path.
template <typename J>
Resultado Mostrar(std::unique_ptr<J>& janela, J*& global)
{
    global = janela.get();
    struct Limpa {
        J*& g;
        std::unique_ptr<J>& j;
        ~Limpa()
        {
            g = nullptr;
            j.reset();
        }
    } limpa{global, janela};
    Dialogs().ShowModal(janela.get());
    return ResultadoDe(*janela);
}

// An emission through the integrator window: what names the document and how it goes.
struct PedidoIntegrador {
    V::TModuloEmissao_v modulo = V::mVendaCupom_v;
    QString id;
    V::TTipoGeracao_v tipoGeracao = V::obNFe_v;
    V::TTipoOperacao_v tipoOperacao = V::obSaida_v;
    int tipoEmissao = 1;  // tpEmis of the layout
    bool sat = false;
};
// The integrator window of an emission (obTransmitir_v), owned by `dono`.
std::unique_ptr<V> JanelaEmissaoIntegrador(QWidget* dono, const PedidoIntegrador& p);

// ---- the fiscal-pack window's fields both documents fill alike
// One instalment row of cdsCobranca.
void AcrescentaParcela(P& j, int parcela, const QDate& vencimento, Money valor, const QString& numeroDoc);
// One payment row of cdsPagamentos.
void AcrescentaPagamento(P& j, int tPag, Money valor);
// The carrier's fields.
void Transportadora(P& j, const NFCupomFiscal::DadosTransportadora& t);
// The volume fields.
void Volumes(P& j, int quantidade, const QString& especie, const QString& marca, const QString& numeracao, Money pesoLiquido,
             Money pesoBruto);

// ---- the result recorded
// The document being recorded: its dataset, how a change to it is saved (edit, set, post,
// apply; false when the database refused it), and what is done when it was refused (the
// dataset shown as the database holds it, the screen brought up to date).
struct Documento {
    TClientDataSet* ds = nullptr;
    std::function<bool(const std::function<void(TClientDataSet&)>&)> gravar;
    std::function<void()> recusado;
    std::function<void()> atualizaTela;
    QString onde;  // "no cupom" / "na nota"
};

// The signed note's key on the document before the note is sent (nothing when the web server
// refused the request); false when the database refused it.
bool GravaChave(const Documento& d, const QString& chave, const QString& chaveSemDigito, const QString& digito);

// A result the window reports as done, written on the document: key and digit, the generated
// and sent flags, the answer with its protocol, the situation and, with `modelo`, the model of
// the NF-e settings. When the database refuses it the operator is told and nothing else is
// recorded; false then. The screen follows the document in both cases.
bool GravaResultado(const Documento& d, const Resultado& r, const QString& chave, const QString& digito, const QString& situacao,
                    bool modelo);

// The stored-XML row of a result; on failure a message with the file's name.
bool GuardaXML(int empresa, int subEmpresa, const QString& numero, const QString& serie, const QString& situacao,
               const QString& tipoNota, const Resultado& r, int idDocumento, const QDate& data);

// The operator's notice of a refused event: the title, the protocol and the code with its reason.
QString AvisoRecusa(const char* titulo, const Resultado& r);

}  // namespace EmissaoNFe
