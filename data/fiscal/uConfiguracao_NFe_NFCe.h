// The NF-e settings of the company the program works for: the issuer's registration data
// (EMPRESA with its municipality and general settings), the company's row of
// NFE_CONFIGURACAO and, when this computer uses a SAT device, that device's row of SAT.
// One object for the whole program (GetInstance); the receipt and invoice forms, the
// company form after a save and the start-up thread load it with Configura_Emissor_Empresa.
//
// Each of the three loads reads its row on a connection of its own, made from the
// connection file's KORVA section, and puts its group of values in place whole: a company
// without a row, or a row that cannot be read, leaves that group empty, never holding the
// values of the company loaded before. First use and loads are serialised between threads;
// the message of a failed read is shown on the main thread.
//
// The passwords and the SAT activation code are kept protected in the database
// (platform/SecretBox.h) and held in clear here only; they are never logged or shown.
#pragma once

#include <QString>

// Issuer values (EMPRESA, MUNICIPIO, CONFIGURACOES_GERAIS).
struct TConfiguracaoEmitente {
    QString Emit_Fantsia, Emit_Razao, Emit_Logradouro, Emit_Logra_numero, Emit_Logra_Complemento, Emit_Bairro;
    QString Emit_CEP;       // without "." and "-"
    QString Emit_UF;
    QString Emit_Telefone;  // without "(", ")", "." and "-" (blanks stay)
    QString Emit_Email;
    QString Emit_CNPJ;      // without ".", "/" and "-"
    QString Emit_IE, Emit_IE_ST, Emit_IM, Emit_TipoRegime, Emit_SUFRAMA, Emit_CRT;
    double Emit_PIS = 0, Emit_COFINS = 0;
    int Emit_CodigoPais = 0;
    QString Emit_Pais, Emit_CNAE, Emit_Cidade;
    int Emit_CodigoCidade = 0;
    double Emit_ICMS = 0;
    QString IDKeyEmpresa, UsarDescr_Longa_Cupom, UsarDescr_Longa_NF;
};

// The company's NF-e settings row (NFE_CONFIGURACAO).
struct TConfiguracaoNFe {
    QString Certificado_Digital_Serie, Certificado_Digital_Caminho, Certificado_Digital_Senha;
    int Tipo_Emissao = 0, Formato_Impressao_Danfe = 0;
    QString Versao_Processo_Emissao, Caminho_Logomarca, Salvar_XML, Caminho_Salvar_XML, Caminho_SCHEMAS;
    QString Caminho_Arquivo_DANFE, Caminho_Salvar_PDF, WebService_UF;
    int WebService_AMBIENTE = 0;
    QString WebService_Proxy_HOST, WebService_Proxy_PORTA, WebService_Proxy_USUARIO, WebService_Proxy_SENHA;
    QString WebService_Visualizar, Email_Servidor_SMTP;
    int Email_PORTA = 0;
    QString Email_USUARIO, Email_SENHA, Email_Assunto, Email_Autentica_SSL, Email_Texto;
    QString Emit_Usar_NFCe, Emit_Usar_NFe_Direto, Emit_Info_Compl_Padrao;
    QString IdKeySistemaNFESaida, IdKeySistemaNFE, IdKeySistemaNFCE, IdKeySistemaCCe, IdKeySistemaCCe_Saida;
    // The NFC-e security code as the company form keeps it: its identifier (the token's
    // number the authority gave) and the code, separated by "|" ("1|A1B2C3...").
    QString Codigo_CSC_IdToken;
    // Its two parts, trimmed; both empty when the text has no "|".
    QString IdCSC() const;
    QString CSC() const;
};

// The SAT device of this computer (SAT).
struct TConfiguracaoSAT {
    QString ID_Sat, Descricao_Sat, Versao_Dados, CNPJ_Software_House, Assinatura_AC;
    int Numero_Caixa = 0;
    QString Codigo_Ativacao;
};

class TConfiguracao_NFe_NFCe : public TConfiguracaoEmitente, public TConfiguracaoNFe, public TConfiguracaoSAT {
public:
    static TConfiguracao_NFe_NFCe* GetInstance();

    // Always raises EKorva: the object is had through GetInstance only.
    struct Publico {};
    explicit TConfiguracao_NFe_NFCe(Publico);

    // Loads the issuer, the NF-e settings and, when section SAT of "ConfigCaminhos.ini"
    // says USAR_NA_MAQUINA=SIM, the SAT row of its ID_SAT. A connection or query failure
    // raises EKorva with the load's text and stops the later loads; a row that cannot be
    // read shows its message and leaves its group empty; an ID_SAT that is not a number
    // raises after the first two loads.
    void Configura_Emissor_Empresa(int iID_Empresa);

    // The purpose of the next NF-e (finNFe: 1 normal, 2 complementary, 3 adjustment,
    // 4 return); loads leave it as it is.
    int Processo_Emissao = 0;
    void FinalidadeEmissaoNFe(int iFinalidade) { Processo_Emissao = iFinalidade; }

    // The company of the last load (0 before any).
    int IdEmpresa = 0;

private:
    TConfiguracao_NFe_NFCe() = default;
};

// The start-up's load: Configura_Emissor_Empresa on a thread of its own while the main window
// is already usable; a failure's text is shown on the main thread.
void CarregarConfiguracaoNFeEmSegundoPlano(int iID_Empresa);
