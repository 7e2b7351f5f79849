// The MF-e device model: the fiscal module is reached only through the fiscal integrator. Each
// SAT command becomes an integrator command of component "MF-e" that carries the SAT
// component's own session number; the four payment-validator exchanges run inside the SAT
// component's command frame.
//
// While it lives, the model answers the integrator's session-number and log events (the log
// lines go to the SAT component's log); it puts back the integrator's own handlers when it is
// destroyed.
#pragma once

#include <QPointer>

#include "nfe/transmission/ZUZuIntegrador.h"
#include "sat/ZUZuIntegradorPagamento.h"
#include "sat/ZUZuSATClass.h"

class TZUZuSAT;

// XML data as an integrator parameter: one line, single blanks, no blank between tags, inside
// a CDATA section (a "]]>" of the data split across two sections); the network settings
// close with "|||]]>".
QString EnvolverDadosXML(const QByteArray& xml, bool rede = false);

class TZUZuSATMFe_integrador_XML : public TZUZuSATClass {
public:
    // EZUZuSATErro "Componente ZUZuIntegrador não atribuido a ZUZuSAT" without an integrator.
    explicit TZUZuSATMFe_integrador_XML(TZUZuSAT* AOwner);
    ~TZUZuSATMFe_integrador_XML() override;

    void LoadDLLFunctions() override {}
    void ReleaseDLLFunctions() override {}

    QString AssociarAssinatura(const QByteArray& CNPJvalue, const QByteArray& assinaturaCNPJs) override;
    QString AtivarSAT(std::int32_t subComando, const QByteArray& CNPJ, std::int32_t cUF) override;
    QString AtualizarSoftwareSAT() override;
    QString BloquearSAT() override;
    QString CancelarUltimaVenda(const QByteArray& chave, const QByteArray& dadosCancelamento) override;
    QString ComunicarCertificadoICPBRASIL(const QByteArray& certificado) override;
    QString ConfigurarInterfaceDeRede(const QByteArray& dadosConfiguracao) override;
    QString ConsultarNumeroSessao(std::int32_t cNumeroDeSessao) override;
    QString ConsultarSAT() override;
    QString ConsultarStatusOperacional() override;
    QString DesbloquearSAT() override;
    QString EnviarDadosVenda(const QByteArray& dadosVenda) override;
    QString ExtrairLogs() override;
    QString TesteFimAFim(const QByteArray& dadosVenda) override;
    QString TrocarCodigoDeAtivacao(const QByteArray& codigoDeAtivacaoOuEmergencia, std::int32_t opcao,
                                   const QByteArray& novoCodigo) override;

    // The caller owns the reply.
    TRespostaPagamento* EnviarPagamento(TEnviarPagamento& Pagamento);
    TRespostaStatusPagamento* EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
    TRespostaVerificarStatusValidador* VerificarStatusValidador(TVerificarStatusValidador& AVerificarStatusValidador);
    TRetornoRespostaFiscal* RespostaFiscal(TRespostaFiscal& ARespostaFiscal);

private:
    TZUZuIntegrador& Integrador();
    // Clears the integrator and names component and method.
    void Prepara(const QString& metodo);
    void Parametro(const QString& nome, const QString& valor);
    QString Codigo();
    QString Envia();
    template <class R, class F>
    R* NoQuadro(const QString& operacao, F&& trocar);

    TZUZuSAT* FSAT;
    QPointer<TZUZuIntegrador> FIntegrador;
    TZUZuIntegradorGetNumeroSessao FGetNumeroSessaoAnterior;
    TZUZuGravarLog FGravarLogAnterior;
};
