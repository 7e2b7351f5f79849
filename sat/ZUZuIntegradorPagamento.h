// The payment-validator messages the commercial application exchanges, through the fiscal
// integrator, with its component "VFP-e": a payment sent (EnviarPagamento), the card data of a
// payment (EnviarStatusPagamento), the status of a queued payment asked (VerificarStatusValidador)
// and the fiscal answer that ties a payment to its document (RespostaFiscal). The requests write
// themselves as an integrator command (AsXMLString); the replies read the reply file (XML).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "nfe/model/Gerador.h"
#include "nfe/model/Leitor.h"
#include "nfe/transmission/ZUZuIntegrador.h"

// The access key of the validator whose sale total goes as text with a decimal comma.
extern const QString ChaveAcessoValidadorTextoComVirgula;

// ---- requests ------------------------------------------------------------------------------

class TEnviarPagamento {
public:
    TEnviarPagamento() { Clear(); }
    int Identificador = 0;
    QString ChaveAcessoValidador, ChaveRequisicao, Estabelecimento, SerialPOS, CNPJ;
    double IcmsBase = 0, ValorTotalVenda = 0;
    bool HabilitarMultiplosPagamentos = false, HabilitarControleAntiFraude = false;
    QString CodigoMoeda;
    bool EmitirCupomNFCE = false;
    QString OrigemPagamento;
    // The switches, CodigoMoeda and OrigemPagamento stay as they are.
    void Clear();
    QByteArray AsXMLString();
    void SetAsXMLString(const QByteArray& v);
};

class TStatusPagamento {
public:
    TStatusPagamento() { Clear(); }
    int Identificador = 0;
    QString ChaveAcessoValidador, CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
    int Parcelas = 0;
    QString CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    QString Tipo;
    int UltimosQuatroDigitos = 0;
    void Clear();
    QByteArray AsXMLString();
};

class TVerificarStatusValidador {
public:
    TVerificarStatusValidador() { Clear(); }
    int Identificador = 0;
    QString ChaveAcessoValidador;
    int IDFila = 0;
    QString CNPJ;
    void Clear();
    QByteArray AsXMLString();
};

class TRespostaFiscal {
public:
    TRespostaFiscal() { Clear(); }
    int Identificador = 0;
    QString ChaveAcessoValidador;
    int IDFila = 0;
    QString ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal, NumeroDocumento;
    void Clear();
    QByteArray AsXMLString();
};

// ---- replies -------------------------------------------------------------------------------

// Writing XML stores the text and reads it; Clear leaves XML as it is.
class TRespostaPagamento {
public:
    TRespostaPagamento() { Clear(); }
    TIntegradorResposta IntegradorResposta;
    int IDPagamento = 0;
    QString Mensagem, StatusPagamento;
    QString Retorno;
    const QByteArray& XML() const { return FXML; }
    void SetXML(const QByteArray& v);
    void SetAsXMLString(const QByteArray& v) { SetXML(v); }
    void Clear();

private:
    QByteArray FXML;
};

class TRespostaStatusPagamento {
public:
    TRespostaStatusPagamento() { Clear(); }
    TIntegradorResposta IntegradorResposta;
    QString Retorno;
    const QByteArray& XML() const { return FXML; }
    void SetXML(const QByteArray& v);
    void SetAsXMLString(const QByteArray& v) { SetXML(v); }
    void Clear();

private:
    QByteArray FXML;
};

class TRespostaVerificarStatusValidador {
public:
    TRespostaVerificarStatusValidador() { Clear(); }
    TIntegradorResposta IntegradorResposta;
    QString CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
    int Parcelas = 0, UltimosQuatroDigitos = 0;
    QString CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    QString Tipo;
    QString Retorno;
    const QByteArray& XML() const { return FXML; }
    void SetXML(const QByteArray& v);
    void SetAsXMLString(const QByteArray& v) { SetXML(v); }
    void Clear();

private:
    QByteArray FXML;
};

class TRetornoRespostaFiscal {
public:
    TRetornoRespostaFiscal() { Clear(); }
    TIntegradorResposta IntegradorResposta;
    QString IdRespostaFiscal;
    const QByteArray& XML() const { return FXML; }
    void SetXML(const QByteArray& v);
    void SetAsXMLString(const QByteArray& v) { SetXML(v); }
    void Clear();

private:
    QByteArray FXML;
};

// ---- writers and readers -------------------------------------------------------------------

// The constructor block: Construtor/Parametros/Parametro with Nome and Valor.
class TConstrutor {
public:
    explicit TConstrutor(TGerador& AGerador) : FGerador(AGerador) {}
    void GerarConstructor(const QString& Nome, const QString& Valor);

private:
    TGerador& FGerador;
};

// What the four writers share: the envelope of component "VFP-e" around the constructor
// block and the message's parameters.
class TPagamentoWBase {
public:
    TGerador Gerador;
    TGeradorOpcoes& Opcoes() { return Gerador.Opcoes; }

protected:
    void Inicia(int Identificador, const QString& Metodo, const QString& ChaveAcessoValidador);
    void Parametro(const QString& Nome, const TValorCampo& Valor, TfisTipoCampo Tipo);
    bool Finaliza();

private:
    TMetodo FMetodo{Gerador};
};

class TEnviarPagamentoW : public TPagamentoWBase {
public:
    explicit TEnviarPagamentoW(TEnviarPagamento& AOwner) : FOwner(AOwner) {}
    bool GerarXml();

private:
    TEnviarPagamento& FOwner;
};

class TStatusPagamentoW : public TPagamentoWBase {
public:
    explicit TStatusPagamentoW(TStatusPagamento& AOwner) : FOwner(AOwner) {}
    bool GerarXml();

private:
    TStatusPagamento& FOwner;
};

class TVerificarStatusValidadorW : public TPagamentoWBase {
public:
    explicit TVerificarStatusValidadorW(TVerificarStatusValidador& AOwner) : FOwner(AOwner) {}
    bool GerarXml();

private:
    TVerificarStatusValidador& FOwner;
};

class TRespostaFiscalW : public TPagamentoWBase {
public:
    explicit TRespostaFiscalW(TRespostaFiscal& AOwner) : FOwner(AOwner) {}
    bool GerarXml();

private:
    TRespostaFiscal& FOwner;
};

class TEnviarPagamentoR {
public:
    explicit TEnviarPagamentoR(TEnviarPagamento& AOwner) : FOwner(AOwner) {}
    TLeitor Leitor;
    // EKorva when identificador is not a number.
    void LerXml();

private:
    TEnviarPagamento& FOwner;
};

class TRespostaPagamentoR {
public:
    explicit TRespostaPagamentoR(TRespostaPagamento& AOwner) : FOwner(AOwner) {}
    TLeitor Leitor;
    void LerXml();

private:
    TRespostaPagamento& FOwner;
};

class TRespostaStatusPagamentoR {
public:
    explicit TRespostaStatusPagamentoR(TRespostaStatusPagamento& AOwner) : FOwner(AOwner) {}
    TLeitor Leitor;
    bool LerXml();

private:
    TRespostaStatusPagamento& FOwner;
};

class TRespostaVerificarStatusValidadorR {
public:
    explicit TRespostaVerificarStatusValidadorR(TRespostaVerificarStatusValidador& AOwner) : FOwner(AOwner) {}
    TLeitor Leitor;
    void LerXml();

private:
    TRespostaVerificarStatusValidador& FOwner;
};

class TRetornoRespostaFiscalR {
public:
    explicit TRetornoRespostaFiscalR(TRetornoRespostaFiscal& AOwner) : FOwner(AOwner) {}
    TLeitor Leitor;
    void LerXml();

private:
    TRetornoRespostaFiscal& FOwner;
};
