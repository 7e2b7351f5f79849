// The buffet module's forms in the form factory, and the ribbon actions that prepare the
// module before they open its forms ("Pacotes do Buffet", "Agenda Eventos").
#pragma once

void RegistraFormulariosEventos();
