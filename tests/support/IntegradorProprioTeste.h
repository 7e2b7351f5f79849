// The program's own fiscal integrator as the tests run it end to end: installed, its NF-e
// component pointed at the tests' HTTPS stand-in of the authorities' web services (state SP,
// both environments' sections of NF-e and NFC-e), trusting the tests' authority, the internet
// probe answering yes and the numeric code of the keys fixed at 4242, so that a test knows
// the key before the note is made, the pauses of the windows off. Ends what it set when it
// goes, the NF-e settings of the run's settings object included.
#pragma once

#include <QString>
#include <QStringList>

#include "data/ConexaoRemota.h"
#include "fiscal/IntegradorFiscalProprio.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "platform/IntegradorFiscal.h"
#include "tests/support/CertificadosTeste.h"
#include "tests/support/HttpsStub.h"

class IntegradorProprioTeste {
public:
    IntegradorProprioTeste(const HttpsStub& stub, const CertificadosTeste& cert)
    {
        Clock::SetPausas(false);
        ConexaoRemotaServicos().VerificarConexaoInternet = [] { return true; };
        DefinirSorteioCodigoNumerico([] { return 4242; });
        IntegradorFiscalProprio::Instalar();
        IntegradorFiscalProprio::AjusteComponente() = [&stub, &cert](REVAzAZa& nfe) {
            TConfiguracoesNFe& c = nfe.Configuracoes();
            c.WebServices().SetArquivoCA(cert.ca);
            c.WebServices().SetTimeOut(20000);
            c.WebServices().SetTentativas(1);
            c.Arquivos().SetPathSchemas(HttpsStub::PastaEsquemas());
            const QString secao = c.Geral().ModeloDF() == moNFCe ? QStringLiteral("[NFCe_SP_H]") : QStringLiteral("[NFe_SP_H]");
            c.WebServices().Params = {secao,
                                      QStringLiteral("NfeAutorizacao_4.00=") + stub.url(QStringLiteral("/ws/NFeAutorizacao4")),
                                      QStringLiteral("NfeConsultaProtocolo_4.00=") + stub.url(QStringLiteral("/ws/NFeConsultaProtocolo4")),
                                      QStringLiteral("RecepcaoEvento_1.00=") + stub.url(QStringLiteral("/ws/NFeRecepcaoEvento4")),
                                      QStringLiteral("URL-QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode"),
                                      QStringLiteral("URL-ConsultaNFCe=https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica")};
        };
    }
    ~IntegradorProprioTeste()
    {
        IntegradorFiscalProprio::AjusteComponente() = nullptr;
        IntegradorFiscalProprio::DocumentoCupom() = IntegradorFiscalProprio::TDocumento();
        IntegradorFiscalProprio::DocumentoNota() = IntegradorFiscalProprio::TDocumento();
        FabricaIntegradorFiscal() = nullptr;
        DefinirSorteioCodigoNumerico(nullptr);
        RestaurarConexaoRemotaServicos();
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->TConfiguracaoNFe::operator=(TConfiguracaoNFe());
        cfg->FinalidadeEmissaoNFe(0);
        Clock::SetPausas(true);
    }
    IntegradorProprioTeste(const IntegradorProprioTeste&) = delete;
    IntegradorProprioTeste& operator=(const IntegradorProprioTeste&) = delete;
};
