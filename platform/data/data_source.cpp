/*
 * Connects a dataset to its controls. The source registers itself with the dataset it is given and
 * forwards each event to every registered link.
 */
#include "data_source.h"

#include "client_dataset.h"

#include <algorithm>

namespace quenlith {

TDataSource::TDataSource(QObject *owner) : QObject(owner) {}

TDataSource::~TDataSource()
{
    if (dataSet_)
        dataSet_->removeDataSource(this);
}

TClientDataSet *TDataSource::DataSet() const { return dataSet_; }

// Unregisters from the old dataset before registering with the new one. Links hear DataSetChange
// even when the new dataset is null.
void TDataSource::setDataSet(TClientDataSet *dataSet)
{
    if (dataSet_)
        dataSet_->removeDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->addDataSource(this);
    notify(TDataEvent::DataSetChange);
}

void TDataSource::addLink(TDataLink *link)
{
    if (std::find(links_.begin(), links_.end(), link) == links_.end())
        links_.push_back(link);
}

void TDataSource::removeLink(TDataLink *link) { std::erase(links_, link); }

void TDataSource::notify(TDataEvent event)
{
    // Iterating over a copy lets a link add or remove links during its handler.
    for (TDataLink *link : std::vector<TDataLink *>(links_))
        link->DataEvent(event);
}

} // namespace quenlith
