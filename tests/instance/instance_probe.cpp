// Starts as the program does: takes the single-instance marker named on the command line
// and, when a data folder's lock file follows, that lock; says whether another copy held
// either ("exists") or not ("first"), and keeps both until its input closes.
#include "app/single_instance.h"
#include "storage/folder_lock.h"

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: instance_probe NAME [DATA_FOLDER_LOCK]\n";
        return 2;
    }
    const SingleInstanceGuard guard(argv[1]);
    if (!guard.error().empty())
        std::cerr << "error: " << guard.error() << std::endl;
    std::optional<DataFolderLock> folder;
    if (argc == 3)
        folder.emplace(argv[2]);
    if (folder && !folder->error().empty())
        std::cerr << "error: " << folder->error() << std::endl;
    const bool another = guard.alreadyExists() || (folder && folder->heldByAnother());
    std::cout << (another ? "exists" : "first") << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
