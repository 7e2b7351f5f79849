// What the booking form and the buffet order form do with their button
// "Completar Cad.Cliente": the client of the booking or order is completed in the buffet
// client form, opened modally and kept on that one client.
#pragma once

class QWidget;

// Positions the client search (cdsConsCliente) and the client record (cdsCliente) on the
// client, sets TDMClient::bModuloEventes_AlterarClientePelaAgenda, shows the buffet client
// form modally (it starts altering the client and closes after Salvar or Cancelar), frees
// it and clears the flag again, also when the form fails. False (after the message) when
// the client is not in the current company or the form is not registered in the form factory.
bool CompletarCadastroClienteBuffet(QWidget* owner, int idCliente);
