#pragma once
// The configuration window `Configure`: the company data printed at the head of reports and
// receipts (the first `compania` record) and the ticket printing choice (the first `default`
// record). Only "&Finalizar" writes; closing the window any other way writes nothing.

#include "tasks/task.h"

namespace orv {

Proc Configure();

namespace app {

// Control numbers of the window "Configuración Sistema".
enum ConfigureControl : int {
    ConfigureSheet = 1,
    ConfigureCompanyTab = 2,
    ConfigureNamePrompt = 3,
    ConfigureNameEntry = 4,
    ConfigureOwnerPrompt = 5,
    ConfigureOwnerEntry = 6,
    ConfigureAddressPrompt = 7,
    ConfigureAddressEntry = 8,
    ConfigureAddress2Entry = 9,
    ConfigureCityPrompt = 10,
    ConfigureCityEntry = 11,
    ConfigurePhonePrompt = 12,
    ConfigurePhoneEntry = 13,
    ConfigureRifPrompt = 14,
    ConfigureRifEntry = 15,
    ConfigureNitPrompt = 16,
    ConfigureNitEntry = 17,
    ConfigureParametersTab = 18,
    ConfigureTicketPrompt = 20,
    ConfigureTicketList = 21,
    ConfigureFirstAdvertLine = 22, // 22 to 29: the lines about the advanced edition
    ConfigureFinishButton = 30,
};

} // namespace app
} // namespace orv
