// The lot-contract windows of the lots forms that the client forms open on a client's lot sale:
// each caller creates one by its class name through the form factory (the lots forms register
// them, RegistraFormulariosLotes), hands it what it needs through the small interface below and
// shows it modally. No form folder includes the lots windows for this.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "platform/Money.h"
#include "shell/FormFactory.h"

class QWidget;

namespace DialogosLotes {
// The class names the windows are registered under.
inline const QString kCalcularValorPresente = QStringLiteral("TfCalcularValorPresente");
inline const QString kReajusteIGPM = QStringLiteral("TfReajusteIGPM");
inline const QString kRenegociarDivida = QStringLiteral("TfRenegociarDivida");
inline const QString kRefinanciamento = QStringLiteral("TfrmRefinanciamento");
inline const QString kConsultaRefinanciamento = QStringLiteral("TfConsultaRefinanciamento");
inline const QString kLotesQuitadosAmortizados = QStringLiteral("TfMostrar_Dados_Lotes_QuitadosAmortizados");
inline const QString kTransferirLote = QStringLiteral("TfTransferirLoteCliente");
}  // namespace DialogosLotes

// What every lot-contract window shows of the sale: the client line ("12-ANA") and the lot header.
struct LoteDoContrato {
    QString cliente;
    int idEmpreendimento = 0;
    QString quadra;
    QString numeroLote;
};

// "Calcular o Valor Presente Liquido" on the selected instalment, for a calculation (the window
// writes nothing; its payment goes through the settlement dialog it opens).
class ICalculoValorPresente {
public:
    struct Parcela {
        QString mensagem;  // the caption line
        LoteDoContrato lote;
        double taxaJuros = 0;
        int parcela = 0;    // the first instalment counted
        int restantes = 0;  // the instalments from it to the end of the plan
        Money valorParcela;
        QString parcelaDe;  // "Parcela: 3/10"
        QString nomeCliente;
        QString numNota;  // the sale's NUM_NOTA
        int idCliente = 0;
        int idEmpresa = 0;
        int idUsuario = 0;
        // The IGP-M percentage and index; the window's own when empty.
        std::optional<double> taxaIGPM;
        std::optional<double> indiceIGPM;
    };
    virtual ~ICalculoValorPresente() = default;
    virtual void DefineParcela(const Parcela& p) = 0;
};

// "Reajuste IGP-M" of the sale's instalments from the selected one on.
class IReajusteIGPM {
public:
    struct Parcela {
        QString mensagem;
        LoteDoContrato lote;
        double taxaJuros = 0;
        int parcelaInicio = 0;
        int parcelaFim = 0;
        int idCliente = 0;
        QString numDocumentoFiltro;
        QString numNota;
        Money valorAnterior;  // the selected instalment's VALOR
        int idUsuario = 0;
    };
    virtual ~IReajusteIGPM() = default;
    virtual void DefineParcela(const Parcela& p) = 0;
    // Whether the adjustment was written.
    virtual bool Confirmou() const = 0;
};

// "Renegociação" of a range of the sale's instalments.
class IRenegociacao {
public:
    struct Parcelas {
        QString numNota;
        LoteDoContrato lote;
        int idLote = 0;  // the lot of the sale's link row (0: none)
        int aPartir = 0;
        int ate = 0;
        int quantidade = 0;
        Money valorParcela;
        Money saldoRestante;
        double taxaJuros = 0;
        QString parcelaDe;
        int idUsuario = 0;
    };
    virtual ~IRenegociacao() = default;
    virtual void DefineParcelas(const Parcelas& p) = 0;
};

// "Refinanciamento" of the sale's open instalments.
class IRefinanciamento {
public:
    struct Contrato {
        QString mensagem;
        LoteDoContrato lote;
        int idLote = 0;       // the lot of the sale's link row
        double taxa = 0;      // the lot's rate: the rate shown and the one applied
        int parcela = 0;      // the first open instalment
        int parcelaDeGeral = 0;
        int restantes = 0;
        Money valorParcela;
        Money valorFinanciado;  // the lot's VALOR_LOTE
        QString parcelaDe;
        QString nomeCliente;
        int numNota = 0;
        int idCliente = 0;
        int idEmpresa = 0;
        int idUsuario = 0;
        int idTipoDocumento = 0;
        double ultimoIGPM = 0;  // the percentage last applied
        QString anoMesIGPM;     // the month it was applied for ("MM/AAAA")
    };
    virtual ~IRefinanciamento() = default;
    virtual void DefineContrato(const Contrato& c) = 0;
};

// "Transferir Lote entre Clientes": the chosen lot of the client and its open balance.
class ITransferenciaLote {
public:
    struct Lote {
        LoteDoContrato lote;
        int idLote = 0;
        int idCliente = 0;
        Money saldo;
    };
    virtual ~ITransferenciaLote() = default;
    virtual void DefineLote(const Lote& l) = 0;
};

// A window created by name: the window (freed with this) and the interface it implements.
template <class I>
using DialogoLote = FormularioPorNome<QDialog, I>;

namespace DialogosLotes {
// The window registered under `classe`, owned by `dono`; null (the message of a module not
// available, named by `caption`, shown) when there is none.
inline QDialog* Cria(const QString& classe, const QString& caption, QWidget* dono)
{
    return FormFactory::CriaComo<QDialog>(classe, caption, dono);
}

template <class I>
DialogoLote<I> Cria(const QString& classe, const QString& caption, QWidget* dono)
{
    return FormFactory::CriaComInterface<QDialog, I>(classe, caption, dono);
}

// The window registered under `classe` shown modally; false (after the message) when there is none.
bool Mostra(const QString& classe, const QString& caption, QWidget* dono);
}  // namespace DialogosLotes

// The transfer button of the client form's lot tab: the current row of the lots module's
// cdsConsulta_LT_Lote is the chosen lot of the client (iIdCliente, sNomeCliente). Refuses an
// empty list and a lot without open balance; otherwise shows the transfer window and reloads
// the client's lots. True when the window was shown.
bool AbrirTransferirLoteCliente(QWidget* owner, int iIdCliente, const QString& sNomeCliente);
