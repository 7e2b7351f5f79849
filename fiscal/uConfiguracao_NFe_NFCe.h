// The NF-e settings of the company the program works for: the issuer's data from EMPRESA
// and its row of NFE_CONFIGURACAO (certificate, folders, web service, e-mail, NFC-e and the
// integrator keys), read on a connection of its own made from the main connection's
// settings. One object for the whole program (GetInstance); the company form reloads it
// after a save, the start-up thread after the company is chosen.
//
// The three passwords are held in clear here only: in the database they are kept
// protected (platform/SecretBox.h).
#pragma once

#include <QString>

class TConfiguracao_NFe_NFCe {
public:
    static TConfiguracao_NFe_NFCe* GetInstance();

    // Reads the settings of the company again; false (the former settings kept) when the
    // company or its settings row is not there or the database cannot be read.
    bool Configura_Emissor_Empresa(int idEmpresa);

    // ---- what was read
    bool Carregado = false;
    int IdEmpresa = 0;
    QString NomeFantasia, RazaoSocial, CNPJ, InscricaoEstadual, InscricaoMunicipal, UF, CRT, TipoRegime, CNAE;
    QString CertificadoSerie, CertificadoSenha, CertificadoCaminho;
    int TipoEmissao = 1, FormatoDanfe = 1, ProcessoEmissao = 1;
    QString VersaoProcesso;
    QString CaminhoLogomarca, CaminhoSalvarXML, CaminhoSchemas, CaminhoDanfe, CaminhoPDF;
    bool SalvarXML = false;
    QString WebServiceUF;
    int WebServiceAmbiente = 0;
    QString ProxyHost, ProxyUsuario, ProxySenha;
    int ProxyPorta = 0;
    bool WebServiceVisualizar = false;
    QString EmailServidor, EmailUsuario, EmailSenha, EmailAssunto, EmailTexto;
    int EmailPorta = 0;
    bool EmailSSL = false;
    bool UsarNFCe = false, UsarNFeDireto = false;
    QString InfoComplPadrao, CSC_IdToken;
    QString IdKeyEmpresa, IdKeyNFe, IdKeyNFCe, IdKeyNFSaida, IdKeyCCe, IdKeyCCeSaida;
    // Why the last reload failed (empty after a good one).
    QString Erro;

private:
    TConfiguracao_NFe_NFCe() = default;
};
