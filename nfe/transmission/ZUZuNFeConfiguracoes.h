// The settings of the NF-e component: the generic settings with the document model and
// layout version, the NFC-e security code (CSC) and its identifier, the QR-code version, and
// the folders of notes, events, number voiding and downloads. INI section "NFe"; the
// web-service table is the resource "ZUZuNFeServicos".
#pragma once

#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuDFeConfiguracoes.h"

class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    void Assign(const TGeralConf& DeGeralConf) override;
    void GravarIni(TIniFile& AIni) const override;
    void LerIni(const TIniFile& AIni) override;

    TfisModeloDF ModeloDF() const { return FModeloDF; }
    // Also sets ModeloDFCodigo (55 or 65).
    void SetModeloDF(TfisModeloDF v);
    int ModeloDFCodigo() const { return FModeloDFCodigo; }
    TfisVersaoDF VersaoDF = ve310;
    bool AtualizarXMLCancelado = false;
    QString IdCSC() const { return FIdCSC; }
    // Another text: its integer value (0 when it is none) written as six digits.
    void SetIdCSC(const QString& v);
    QString CSC() const { return FCSC; }
    // Another text: stored trimmed.
    void SetCSC(const QString& v);
    TfisVersaoQrCode VersaoQRCode = veqr000;
    bool CamposFatObrigatorios = true;

private:
    TfisModeloDF FModeloDF = moNFe;
    int FModeloDFCodigo = 55;
    QString FIdCSC, FCSC;
};

class TDownloadConfNFe {
public:
    QString PathDownload;
    bool SepararPorNome = false;
    void Assign(const TDownloadConfNFe& d)
    {
        PathDownload = d.PathDownload;
        SepararPorNome = d.SepararPorNome;
    }
};

class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;
    void Assign(const TArquivosConf& DeArquivosConf) override;
    void GravarIni(TIniFile& AIni) const override;
    void LerIni(const TIniFile& AIni) override;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe, PathInu, PathEvento, PathArquivoMunicipios;
    TDownloadConfNFe DownloadNFe;

    // Model 55 "NFe", 65 "NFCe", 0 the owner's model name ("NFe" without owner), any other
    // none; as literal and model level of PathNFe.
    QString GetPathNFe(TDateTime Data = TDateTime(), const QString& CNPJ = QString(), int Modelo = 0);
    // PathEvento with the literal "Evento", and a level named after the event type when
    // AdicionarLiteral is on.
    QString GetPathEvento(TfisTpEvento tipoEvento, const QString& CNPJ = QString(), TDateTime Data = TDateTime());
    // PathInu with the literal "Inu".
    QString GetPathInu(const QString& CNPJ = QString());
    // PathDownload (PathSalvar stored into it when empty), with a level of the name's ASCII
    // letters and digits when SepararPorNome; the literal "Down".
    QString GetPathDownload(const QString& xNome = QString(), const QString& CNPJ = QString(), TDateTime Data = TDateTime());
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TZUZuDFeDono* AOwner = nullptr);
    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }
    void Assign(const TConfiguracoes& DeConfiguracoes) override;

protected:
    std::unique_ptr<TGeralConf> CriarParteGeral() override { return std::make_unique<TGeralConfNFe>(*this); }
    std::unique_ptr<TArquivosConf> CriarParteArquivos() override { return std::make_unique<TArquivosConfNFe>(*this); }
};
