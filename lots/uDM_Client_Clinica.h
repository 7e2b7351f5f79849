// The clinic's queries the client form reads: specialties, a client's treatments in a
// period with the sums of their items, and the record numbers (CL_CLIENTE_NUM_PRONTUARIO)
// of a client, with their insertion, change and deletion. Its datasets live in the main
// client data module and are made on first use; values are bound, never spliced.
#pragma once

#include <QDate>
#include <QString>

#include "data/SqlFragment.h"
#include "platform/Money.h"

class TClientDataSet;

class TDM_Client_Clinica {
public:
    // CL_ESPECIALIDADES (ID, DESCRICAO, ATIVO).
    static TClientDataSet* cdsEspecialidades();
    // The treatments of LocalizarTratamentosClienteData.
    static TClientDataSet* cdsConsTratamentos();
    // The items of one treatment (ID, ID_TRATAMENTO, ID_EMPRESA, ID_PROCEDIMENTO, VALOR, VALOR_DESCONTO).
    static TClientDataSet* cdsConsTratamentosItens();
    // The client's record numbers with the specialty's DESCRICAO and the client's NOME.
    static TClientDataSet* cdsCliente_Num_Prontuario();

    static bool LocalizarEspecialidades(const SqlFragment& sWhere, const QString& sOrdem);
    // The client's treatments of the company dated from dtInicio to dtFim, by date and time:
    // ID, DATA, HORA, NOMECLIENTE, NOMEPROF, CPFCNPJ (the CPF of a person, else the CNPJ).
    static bool LocalizarTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim, const QDate& dtInicio);
    // Gross (Σ VALOR) and net (Σ VALOR − VALOR_DESCONTO) of every item of the treatments that
    // LocalizarTratamentosClienteData lists for the same arguments.
    struct Totais {
        Money bruto;
        Money liquido;
    };
    static Totais TotaisTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim, const QDate& dtInicio);
    // The highest record NUMERO of the company; 0 when none.
    static int MaxPronturarioClienteEmpresa(int iID_Empresa);
    static bool SelecionaNumeroProntuarioCLiente(int iID_Cliente, int iID_Empresa);
    // Writes one record number (insert or change of the row of the client, company and
    // former specialty); false after the message.
    static bool GravaNumeroProntuario(bool inserir, int iID_Cliente, int iID_Empresa, int iID_Especialidade,
                                      int iID_EspecialidadeAnterior, int iNumero);
    static bool ExcluiNumeroProntuario(int iID_Cliente, int iID_Empresa, int iID_Especialidade);
};
