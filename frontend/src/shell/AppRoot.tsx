import { BrowserRouter } from "react-router-dom";
import { AppLayout } from "./AppLayout";
import { SessionGate } from "./SessionGate";

export function AppRoot() {
  return (
    <BrowserRouter>
      <SessionGate>
        <AppLayout />
      </SessionGate>
    </BrowserRouter>
  );
}
