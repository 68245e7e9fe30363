// The page's reindex, one run at a time beyond any one screen: the search
// page left while the index is built finds the run again when it opens, and
// shows the run's own report, also when it ended while the page was away.
import { semanticClient } from "../../backend/clients/semanticClient";
import type { ReindexReport } from "../../backend/records";
import { PageJob } from "../progress/pageJob";

export const reindexRun = new PageJob<ReindexReport>();

const semanticCalls = semanticClient();

/** Starts the reindex, or joins the run under way (the back-end likewise joins a run it has). */
export const startReindex = () => reindexRun.start(() => semanticCalls.reindex());
