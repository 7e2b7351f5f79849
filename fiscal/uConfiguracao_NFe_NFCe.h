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

    // ---- the issuer as the sales forms read it (the values as the rows hold them)
    QString Emit_Usar_NFCe;          // NFE_CONFIGURACAO.USAR_NFCE: "S" when receipts issue an NFC-e
    QString Emit_Usar_NFe_Direto;    // USAR_NFE_DIRETO: "S" when receipts issue an NF-e directly
    QString Emit_TipoRegime;         // EMPRESA.TIPO_REGIME: "S", "P" or "R"
    double Emit_ICMS = 0;            // EMPRESA.ALIQUOTA_ICMS, percent
    double Emit_PIS = 0;             // ALIQUOTA_PIS
    double Emit_COFINS = 0;          // ALIQUOTA_COFINS
    QString Emit_Razao;              // RAZAOSOCIAL
    QString Emit_UF;                 // UF
    QString Emit_Logradouro;         // ENDERECO
    QString Emit_Logra_numero;       // ENDERECONUM
    QString Emit_Info_Compl_Padrao;  // NFE_CONFIGURACAO.INFO_COMPL_PADRAO

    // The purpose of the next NF-e (1 normal, 2 complementary, 3 adjustment, 4 return),
    // set by the emitting form just before it opens a processing window; a reload of the
    // settings leaves it as it is.
    int Processo_Emissao = 0;
    void FinalidadeEmissaoNFe(int iFinalidade) { Processo_Emissao = iFinalidade; }

private:
    TConfiguracao_NFe_NFCe() = default;
};
